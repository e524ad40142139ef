// The application's settings: below its registry key, or in its profile file.
#include "afxwin.h"

#include <cwchar>

namespace {
// Owns one open registry key.
class Key {
public:
    explicit Key(HKEY h = nullptr) noexcept : m_h(h) {}
    ~Key() {
        if (m_h) RegCloseKey(m_h);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY Get() const noexcept { return m_h; }
    HKEY Release() noexcept {
        HKEY h = m_h;
        m_h = nullptr;
        return h;
    }

private:
    HKEY m_h;
};

HKEY CreateSubKey(HKEY hParent, LPCWSTR lpszName) {
    HKEY h = nullptr;
    if (!hParent || !lpszName ||
        RegCreateKeyExW(hParent, lpszName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &h,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

bool UsesRegistry(const CWinApp& app) { return app.m_pszRegistryKey != nullptr; }
}  // namespace

HKEY CWinApp::GetAppRegistryKey() {
    if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
    Key software(CreateSubKey(HKEY_CURRENT_USER, L"Software"));
    Key company(CreateSubKey(software.Get(), m_pszRegistryKey));
    return CreateSubKey(company.Get(), m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    Key app(GetAppRegistryKey());
    return CreateSubKey(app.Get(), lpszSection);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    if (!lpszSection || !lpszEntry) return static_cast<UINT>(nDefault);
    if (!UsesRegistry(*this)) return GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    Key section(GetSectionKey(lpszSection));
    DWORD value = 0, type = 0, size = sizeof value;
    if (!section.Get() ||
        RegQueryValueExW(section.Get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (!lpszSection || !lpszEntry) return FALSE;
    if (!UsesRegistry(*this)) {
        wchar_t text[16];
        swprintf(text, 16, L"%d", nValue);
        return WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    Key section(GetSectionKey(lpszSection));
    DWORD value = static_cast<DWORD>(nValue);
    return section.Get() && RegSetValueExW(section.Get(), lpszEntry, 0, REG_DWORD,
                                           reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString fallback(lpszDefault);
    if (!lpszSection || !lpszEntry) return fallback;
    if (!UsesRegistry(*this)) {
        CString text;
        for (int size = 256;; size *= 2) {
            DWORD n = GetPrivateProfileStringW(lpszSection, lpszEntry, fallback, text.GetBuffer(size), size,
                                               m_pszProfileName);
            text.ReleaseBuffer(static_cast<int>(n));
            if (static_cast<int>(n) < size - 1) return text;
        }
    }
    Key section(GetSectionKey(lpszSection));
    DWORD type = 0, size = 0;
    if (!section.Get() || RegQueryValueExW(section.Get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    CString text;
    int chars = static_cast<int>(size / sizeof(wchar_t));
    wchar_t* buffer = text.GetBuffer(chars);
    buffer[chars] = 0;  // the stored value may lack its null
    LONG result = RegQueryValueExW(section.Get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    text.ReleaseBuffer(result == ERROR_SUCCESS ? -1 : 0);
    if (result != ERROR_SUCCESS) return fallback;
    return text;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (!lpszSection) return FALSE;
    if (!UsesRegistry(*this)) return WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (!lpszEntry) {
        Key app(GetAppRegistryKey());
        return app.Get() && RegDeleteTreeW(app.Get(), lpszSection) == ERROR_SUCCESS;
    }
    Key section(GetSectionKey(lpszSection));
    if (!section.Get()) return FALSE;
    if (!lpszValue) return RegDeleteValueW(section.Get(), lpszEntry) == ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>((wcslen(lpszValue) + 1) * sizeof(wchar_t));
    return RegSetValueExW(section.Get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), size) ==
           ERROR_SUCCESS;
}
