// The registry as the connection manager leaves it, written by the tests: the values of
// this test process's "CurrentPhone" and "PhoneFunc" keys under HKEY_CURRENT_USER.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace phone_test {

// "Software\<test app key>\<leaf>".
std::wstring AppKey(const wchar_t* leaf);
inline std::wstring CurrentPhoneKey() { return AppKey(L"CurrentPhone"); }
inline std::wstring PhoneFuncKey() { return AppKey(L"PhoneFunc"); }

// Each creates the key when it is missing; false when the write failed.
bool WriteValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD bytes);
bool WriteText(const std::wstring& key, const wchar_t* name, const std::wstring& text);
bool WriteNumber(const std::wstring& key, const wchar_t* name, DWORD value);
void DeleteValue(const std::wstring& key, const wchar_t* name);
void CreateKey(const std::wstring& key);
void DeleteKeyTree(const std::wstring& key);
bool KeyExists(const std::wstring& key);
// Names of the values of the key, empty when it does not exist.
std::vector<std::wstring> ValueNames(const std::wstring& key);
// The raw data and type of a value; false when it is missing.
bool ReadValue(const std::wstring& key, const wchar_t* name, DWORD& type, std::vector<BYTE>& data);

}  // namespace phone_test
