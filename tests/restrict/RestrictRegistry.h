// Direct registry access for the restriction tests, below this process's own key, so that
// what the library reads and writes is set up and checked without the library.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace restrict_tests {

// "Software\<test key>\Phone Editor\Restrict\<sub>" below HKEY_CURRENT_USER.
std::wstring RestrictKey(const std::wstring& sub);

struct RawValue {
    DWORD type;
    std::vector<BYTE> data;
};

void WriteRaw(const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data);
void WriteDword(const std::wstring& key, const wchar_t* name, DWORD value);
void WriteText(const std::wstring& key, const wchar_t* name, const wchar_t* text);
std::optional<RawValue> ReadRaw(const std::wstring& key, const wchar_t* name);
std::vector<std::wstring> ValueNames(const std::wstring& key);
bool KeyExists(const std::wstring& key);
void DeleteKey(const std::wstring& key);

// The REG_DWORD that Store writes: 4 bytes, little-endian.
RawValue Dword(DWORD value);
bool operator==(const RawValue& a, const RawValue& b);

}  // namespace restrict_tests
