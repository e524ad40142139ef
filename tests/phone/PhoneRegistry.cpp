#include "PhoneRegistry.h"

#include <memory>

#include "support/TestApp.h"

namespace phone_test {

namespace {

struct KeyCloser {
    void operator()(HKEY h) const { RegCloseKey(h); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

Key Open(const std::wstring& key, REGSAM rights, bool create) {
    HKEY h = nullptr;
    LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, rights, nullptr, &h, nullptr)
                         : RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, rights, &h);
    return Key(status == ERROR_SUCCESS ? h : nullptr);
}

}  // namespace

std::wstring AppKey(const wchar_t* leaf) { return testing_support::TestApp().SoftwareKey() + L"\\" + leaf; }

bool WriteValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    Key k = Open(key, KEY_SET_VALUE, true);
    return k && RegSetValueExW(k.get(), name, 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
}

bool WriteText(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    return WriteValue(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool WriteNumber(const std::wstring& key, const wchar_t* name, DWORD value) {
    return WriteValue(key, name, REG_DWORD, &value, sizeof value);
}

void DeleteValue(const std::wstring& key, const wchar_t* name) {
    if (Key k = Open(key, KEY_SET_VALUE, false)) RegDeleteValueW(k.get(), name);
}

void CreateKey(const std::wstring& key) { Open(key, KEY_QUERY_VALUE, true); }

void DeleteKeyTree(const std::wstring& key) { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }

bool KeyExists(const std::wstring& key) { return Open(key, KEY_QUERY_VALUE, false) != nullptr; }

std::vector<std::wstring> ValueNames(const std::wstring& key) {
    std::vector<std::wstring> names;
    Key k = Open(key, KEY_QUERY_VALUE, false);
    for (DWORD i = 0; k; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

bool ReadValue(const std::wstring& key, const wchar_t* name, DWORD& type, std::vector<BYTE>& data) {
    Key k = Open(key, KEY_QUERY_VALUE, false);
    DWORD bytes = 0;
    if (!k || RegQueryValueExW(k.get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
    data.resize(bytes);
    return RegQueryValueExW(k.get(), name, nullptr, &type, data.data(), &bytes) == ERROR_SUCCESS;
}

}  // namespace phone_test
