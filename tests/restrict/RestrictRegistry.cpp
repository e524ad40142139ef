#include "RestrictRegistry.h"

#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace restrict_tests {

std::wstring RestrictKey(const std::wstring& sub) {
    return testing_support::TestApp().SoftwareKey() + L"\\Phone Editor\\Restrict\\" + sub;
}

void WriteRaw(const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(h, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(h);
}

void WriteDword(const std::wstring& key, const wchar_t* name, DWORD value) {
    WriteRaw(key, name, REG_DWORD, Dword(value).data);
}

void WriteText(const std::wstring& key, const wchar_t* name, const wchar_t* text) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text);
    WriteRaw(key, name, REG_SZ, std::vector<BYTE>(bytes, bytes + (wcslen(text) + 1) * sizeof(wchar_t)));
}

std::optional<RawValue> ReadRaw(const std::wstring& key, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return std::nullopt;
    RawValue value{REG_NONE, std::vector<BYTE>(64)};
    DWORD size = static_cast<DWORD>(value.data.size());
    LONG status = RegQueryValueExW(h, name, nullptr, &value.type, value.data.data(), &size);
    RegCloseKey(h);
    if (status != ERROR_SUCCESS) return std::nullopt;
    value.data.resize(size);
    return value;
}

std::vector<std::wstring> ValueNames(const std::wstring& key) {
    std::vector<std::wstring> names;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(h);
    return names;
}

bool KeyExists(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

void DeleteKey(const std::wstring& key) { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()); }

RawValue Dword(DWORD value) {
    return {REG_DWORD, {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                        static_cast<BYTE>(value >> 24)}};
}

bool operator==(const RawValue& a, const RawValue& b) { return a.type == b.type && a.data == b.data; }

}  // namespace restrict_tests
