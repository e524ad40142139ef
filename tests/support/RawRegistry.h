// The tests' own registry access, apart from the library's reader and writer, so that
// what the library reads is set up, and what it writes is checked, byte for byte, with
// the platform's calls alone. Also used by the tests' writer programs.
#pragma once

#include <windows.h>

#include "core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace raw_registry {

struct RawValue {
    DWORD type;
    std::vector<BYTE> data;
};
bool operator==(const RawValue& a, const RawValue& b);

// A 4-byte little-endian REG_DWORD, as the platform stores one.
RawValue Dword(DWORD value);

// The key opened with the rights given, created when missing; empty when that failed.
rovezo::UniqueKey CreateKeyOwned(HKEY root, const std::wstring& key, REGSAM rights);

// Each writer creates the key when missing; true when the platform reported success.
bool WriteValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD bytes);
bool WriteValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data);
bool WriteText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text);
bool WriteNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD value);
bool DeleteValue(HKEY root, const std::wstring& key, const wchar_t* name);
// Every value of the key, one by one, as a writer that empties a key does.
void DeleteAllValues(HKEY root, const std::wstring& key);

// Nothing when the key or the value is missing.
std::optional<RawValue> ReadValue(HKEY root, const std::wstring& key, const wchar_t* name);
std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key);

bool KeyExists(HKEY root, const std::wstring& key);
void CreateKey(HKEY root, const std::wstring& key);
// The key with its values and subkeys.
void DeleteKeyTree(HKEY root, const std::wstring& key);

}  // namespace raw_registry
