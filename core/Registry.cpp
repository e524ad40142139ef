/*
 * Opens and creates registry keys as owned handles, and reads and writes their values as text or
 * 32-bit numbers. Failures come back as an empty key or false, without the system's error code.
 * The readers clear their result before any other step, so a caller sees no stale value.
 */
#include "core/Registry.h"

#include <afxwin.h>
#include <cwchar>

namespace rovezo {

UniqueKey OpenKey(HKEY hRoot, const wchar_t* pszPath, REGSAM samRights) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(hRoot, pszPath, 0, samRights, &h) != ERROR_SUCCESS) h = nullptr;
    return UniqueKey(h);
}

UniqueKey CreateKey(HKEY hRoot, const wchar_t* pszPath, REGSAM samRights) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(hRoot, pszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, samRights, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        h = nullptr;
    return UniqueKey(h);
}

CString AppRegistryPath(const wchar_t* pszSubPath) {
    CWinApp* app = AfxGetApp();
    const wchar_t* appKey = app && app->m_pszRegistryKey ? app->m_pszRegistryKey : L"";
    CString path(L"Software\\");
    if (*appKey) path += CString(appKey) + L"\\";
    return path + (pszSubPath ? pszSubPath : L"");
}

bool ReadText(HKEY hKey, const wchar_t* pszName, DWORD nBufferBytes, CString& rText) {
    rText.Empty();
    if (!hKey || nBufferBytes < sizeof(wchar_t)) return false;
    const int nChars = static_cast<int>(nBufferBytes / sizeof(wchar_t));
    DWORD size = nBufferBytes;
    // The string's own memory is the read buffer, so each way out from here must call
    // ReleaseBuffer to give the string its real length.
    wchar_t* buffer = rText.GetBufferSetLength(nChars);
    LONG status = RegQueryValueExW(hKey, pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (status != ERROR_SUCCESS) {
        rText.ReleaseBuffer(0);
        return false;
    }
    // Registry data may come without a null or with extra ones. 8 bytes of "abc" and its null give
    // nRead 4 and a length of 3; 6 bytes without the null also give 3.
    const int nRead = static_cast<int>(size / sizeof(wchar_t));
    rText.ReleaseBuffer(static_cast<int>(wcsnlen(buffer, static_cast<size_t>(nRead))));
    return true;
}

bool ReadNumber(HKEY hKey, const wchar_t* pszName, DWORD& rValue) {
    rValue = 0;
    if (!hKey) return false;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(hKey, pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    rValue = value;
    return true;
}

bool WriteNumber(HKEY hKey, const wchar_t* pszName, DWORD nValue) {
    return hKey && RegSetValueExW(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nValue), sizeof nValue) ==
                       ERROR_SUCCESS;
}

bool WriteText(HKEY hKey, const wchar_t* pszName, const wchar_t* pszText) {
    if (!hKey) return false;
    if (!pszText) pszText = L"";
    // The null counts too: "ab" is written as 6 bytes.
    DWORD bytes = static_cast<DWORD>((wcslen(pszText) + 1) * sizeof(wchar_t));
    return RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText), bytes) == ERROR_SUCCESS;
}

}  // namespace rovezo
