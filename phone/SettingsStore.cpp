// The settings store. Its sections are subkeys of the watched key, so writing a setting
// never wakes the change monitor. None of it takes the snapshot's lock.
#include "SettingsStore.h"

#include "ROVezo/CurrentPhone.h"
#include "core/RegistryEdit.h"

namespace rovezo::phone {

namespace {
// KEY_WRITE includes the right to create subkeys, which each parent needs before the next level
// can be created under it.
constexpr REGSAM kStoreRights = KEY_READ | KEY_WRITE;
}

// Walks down one level at a time; the parent handles close on return, which leaves the returned
// key usable.
UniqueKey OpenSettingsKey() {
    UniqueKey software = OpenKey(HKEY_CURRENT_USER, L"software", kStoreRights);
    if (!software) return UniqueKey();
    CWinApp* app = AfxGetApp();
    UniqueKey application = CreateKey(software.Get(), app && app->m_pszRegistryKey ? app->m_pszRegistryKey : L"",
                                      kStoreRights);
    if (!application) return UniqueKey();
    return CreateKey(application.Get(), L"CurrentPhone", kStoreRights);
}

UniqueKey OpenSectionKey(const wchar_t* pszSection) {
    if (!pszSection || !*pszSection) return UniqueKey();
    UniqueKey settings = OpenSettingsKey();
    if (!settings) return UniqueKey();
    return CreateKey(settings.Get(), pszSection, kStoreRights);
}

}  // namespace rovezo::phone

using namespace rovezo;
using namespace rovezo::phone;

// Even a read creates the section when it is missing, because OpenSectionKey does.
int CCurrentPhone::GetProfileIntW(const wchar_t* pszSection, const wchar_t* pszEntry, int nDefault) {
    UniqueKey section = OpenSectionKey(pszSection);
    DWORD value = 0;
    if (!section || !ReadNumber(section.Get(), pszEntry, value)) return nDefault;
    return static_cast<int>(value);
}

CString CCurrentPhone::GetProfileStringW(const wchar_t* pszSection, const wchar_t* pszEntry,
                                         const wchar_t* pszDefault) {
    // Built first so that every failure path returns it; a null default becomes an empty text.
    const CString fallback(pszDefault ? pszDefault : L"");
    UniqueKey section = OpenSectionKey(pszSection);
    DWORD bytes = 0;
    if (!section || !QueryValueSize(section.Get(), pszEntry, bytes)) return fallback;
    // Data of less than one character still read, as an empty text.
    CString text;
    if (!ReadText(section.Get(), pszEntry, bytes < sizeof(wchar_t) ? sizeof(wchar_t) : bytes, text)) return fallback;
    return text;
}

bool CCurrentPhone::SetProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nValue) {
    UniqueKey section = OpenSectionKey(pszSection);
    // A negative number keeps its bits: -1 is stored as 0xFFFFFFFF, and GetProfileIntW casts it
    // back to -1.
    return section && WriteNumber(section.Get(), pszEntry, static_cast<DWORD>(nValue));
}

bool CCurrentPhone::SetProfileString(const wchar_t* pszSection, const wchar_t* pszEntry, const wchar_t* pszValue) {
    // A null entry deletes the section itself, so its parent is opened instead; OpenSectionKey
    // would create the section first.
    if (!pszEntry) {
        UniqueKey settings = OpenSettingsKey();
        return settings && DeleteSubKey(settings.Get(), pszSection);
    }
    UniqueKey section = OpenSectionKey(pszSection);
    if (!section) return false;
    // A null value deletes the entry, while an empty text is written as a value.
    if (!pszValue) return DeleteValue(section.Get(), pszEntry);
    return WriteText(section.Get(), pszEntry, pszValue);
}
