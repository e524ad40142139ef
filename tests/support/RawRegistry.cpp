#include "RawRegistry.h"

#include "core/Handle.h"

namespace raw_registry {

namespace {

rovezo::UniqueKey Open(HKEY root, const std::wstring& key, REGSAM rights) {
    HKEY h = nullptr;
    return rovezo::UniqueKey(RegOpenKeyExW(root, key.c_str(), 0, rights, &h) == ERROR_SUCCESS ? h : nullptr);
}

}  // namespace

rovezo::UniqueKey CreateKeyOwned(HKEY root, const std::wstring& key, REGSAM rights) {
    HKEY h = nullptr;
    LONG status = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, rights, nullptr, &h, nullptr);
    return rovezo::UniqueKey(status == ERROR_SUCCESS ? h : nullptr);
}

bool operator==(const RawValue& a, const RawValue& b) { return a.type == b.type && a.data == b.data; }

RawValue Dword(DWORD value) {
    return {REG_DWORD,
            {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
             static_cast<BYTE>(value >> 24)}};
}

bool WriteValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    rovezo::UniqueKey k = CreateKeyOwned(root, key, KEY_SET_VALUE);
    if (!k) return false;
    // The registry stores a text one terminator longer than asked when a null character
    // follows the data it is given, so the data goes from a copy that a character other
    // than null follows, at any byte count: what is stored never depends on the memory
    // behind the caller's buffer.
    const BYTE* first = static_cast<const BYTE*>(data);
    std::vector<BYTE> copy(first, first ? first + bytes : first);
    copy.insert(copy.end(), {0xFF, 0xFF, 0xFF});
    return RegSetValueExW(k.Get(), name, 0, type, first ? copy.data() : nullptr, bytes) == ERROR_SUCCESS;
}

bool WriteValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    return WriteValue(root, key, name, type, data.data(), static_cast<DWORD>(data.size()));
}

bool WriteText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    return WriteValue(root, key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool WriteNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD value) {
    return WriteValue(root, key, name, REG_DWORD, &value, sizeof value);
}

bool DeleteValue(HKEY root, const std::wstring& key, const wchar_t* name) {
    rovezo::UniqueKey k = Open(root, key, KEY_SET_VALUE);
    return k && RegDeleteValueW(k.Get(), name) == ERROR_SUCCESS;
}

void DeleteAllValues(HKEY root, const std::wstring& key) {
    rovezo::UniqueKey k = Open(root, key, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!k) return;
    std::vector<wchar_t> name(16384);
    for (;;) {
        DWORD chars = static_cast<DWORD>(name.size());
        if (RegEnumValueW(k.Get(), 0, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return;
        if (RegDeleteValueW(k.Get(), name.data()) != ERROR_SUCCESS) return;
    }
}

std::optional<RawValue> ReadValue(HKEY root, const std::wstring& key, const wchar_t* name) {
    rovezo::UniqueKey k = Open(root, key, KEY_QUERY_VALUE);
    if (!k) return std::nullopt;
    DWORD size = 0;
    RawValue value{REG_NONE, {}};
    if (RegQueryValueExW(k.Get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    value.data.resize(size);
    if (RegQueryValueExW(k.Get(), name, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    rovezo::UniqueKey k = Open(root, key, KEY_QUERY_VALUE);
    if (!k) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(k.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

bool KeyExists(HKEY root, const std::wstring& key) { return static_cast<bool>(Open(root, key, KEY_QUERY_VALUE)); }

void CreateKey(HKEY root, const std::wstring& key) { CreateKeyOwned(root, key, KEY_QUERY_VALUE); }

void DeleteKeyTree(HKEY root, const std::wstring& key) {
    RegDeleteTreeW(root, key.c_str());
    RegDeleteKeyW(root, key.c_str());
}

}  // namespace raw_registry
