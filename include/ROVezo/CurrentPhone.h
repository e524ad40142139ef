// The phone the suite is connected to now: the snapshot that the connection manager
// leaves in "Software\<app>\CurrentPhone", its model family and what it supports, the
// change message to registered windows, and a small settings store beside it.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>
#include <afxmt.h>

#include <memory>

#include "Export.h"
// The change message, OVWM_CURRENT_PHONE_CHANGED (registered under
// OVWM_CURRENT_PHONE_CHANGED_NAME): wParam is the new online flag, 1 or 0; lParam points
// to a CurrentPhoneInfo that lives only while the window handles the message.
#include "WindowMessages.h"

namespace rovezo {
// Stops the monitor thread of the one object if it was made; for the application's end.
void StopCurrentPhoneMonitor();
}  // namespace rovezo

// What GetPhoneInfo hands out and the change message carries. The online flag and the
// MTP members are not part of it.
struct ROVEZO_API CurrentPhoneInfo {
    CString strModel;         // the model text without the maker's prefix
    CString strSN;            // the serial number
    CString strDevice;        // the connection manager's device text
    unsigned char nPort = 0;  // the port number, 0 when none
};

// The monitor thread reads the "CurrentPhone" key after each change of its values. A
// reading during which the key changed again is not compared but made again, so every
// change message carries a state the key was in. A deleted key reads as no phone (one
// change message, offline and empty); the key is opened again when it is created again.
class ROVEZO_API CCurrentPhone {
public:
    ~CCurrentPhone();
    CCurrentPhone(const CCurrentPhone&) = delete;
    CCurrentPhone& operator=(const CCurrentPhone&) = delete;

    // The snapshot.
    bool IsOnline() const;
    CString GetModel() const;
    bool IsMTPOnline() const;
    CString GetMTPModel() const;
    // Flag and record from the same reading; a null pInfo sets only the flag.
    void GetPhoneInfo(bool& bOnline, CurrentPhoneInfo* pInfo);

    // Model families: a code matches anywhere in the model text, case-sensitive.
    bool IsVelmor25GModel() const;
    bool IsVelmor3GModel() const;
    bool IsTrisk3GModel() const;
    // Not empty and none of the three families above.
    bool IsTrisk25GModel() const;
    bool SupportMyFolderChild() const;   // same answer as IsTrisk25GModel()
    bool SupportMoveToMyFolder() const;  // same answer as IsVelmor25GModel()
    bool SupportMMS() const;
    // These two read "Software\<app>\PhoneFunc" on every call.
    bool SupportMyFolder() const;
    bool SupportSetting() const;

    // What the model supports, computed once per snapshot from its model text (and, for
    // the organiser kinds outside the Velmor 2.5G family, the phone function key).
    bool PboUseDynamicFields() const;  // contacts have dynamic fields (the models of the dynamic-fields list, N97)
    bool PboUseUrl() const;            // contacts have a URL (Trisk 3G, N97)
    bool PboUseAnniversary() const;    // contacts have an anniversary (false for every model)
    int GetEmailCount() const;         // e-mail addresses per contact (1)
    int GetPostalCount() const;        // postal addresses per contact (0 for every model)
    // Each non-null pointer receives whether that organiser kind exists; true when any does.
    bool SupportOrganiser(bool* pSchedule, bool* pAnniversary, bool* pTodo, bool* pMiscellaneous, bool* pMemo) const;
    bool OrgUseExtendedCalendar() const;  // Trisk 3G models of the extended-calendar list
    bool OrgUseTempIndex() const;         // organiser entries use temporary indexes (Velmor 2.5G but K13)
    bool OrgUseEachIndex() const;         // each organiser entry has its own index (outside Velmor 2.5G)
    bool OrgUseAlarmTone() const;         // alarms carry a tone (extended calendar, most Trisk 2.5G)
    bool OrgUseRepeatValue() const;       // entries carry a repeat value (extended calendar)
    bool OrgUseExpiryCombo() const;       // the expiry is chosen from a list (N28 models)
    bool OrgAlarmUseWeekUnit() const;     // alarm lead times may be given in weeks (not on plain Trisk 3G)
    bool OrgTaskUseCheckDate() const;     // to-do items carry a check date ("CHECKDATE" of the phone function key)
    bool OrgTaskUseAlarm() const;         // to-do items can have an alarm (Velmor 2.5G models of the to-do alarm list)
    bool SmsDraftsSaveNumber() const;     // SMS drafts keep their number (every family but Velmor 2.5G)
    bool OrgMemoUseDate() const;          // memos carry a date (Trisk 3G)
    bool OrgMemoDateEditable() const;     // a memo's date can be edited (N210j models)
    bool ProfileAddedAtZero() const;      // new profiles are numbered from 0 (Trisk 2.5G; Trisk 3G N32 and N21)

    // Appends the window to the list that gets the change message. Neither tested nor
    // compared with the windows already there; a window that no longer exists is dropped
    // at the next change.
    void RegisterChangeNotify(HWND hWnd);
    void RegisterChangeNotify(CWnd* pWnd);

    // Settings below "Software\<app>\CurrentPhone\<section>", shared by every phone.
    // Writing them never wakes the change monitor. The readers carry the W of the wide
    // Win32 names because the platform's headers define GetProfileInt and GetProfileString
    // as macros for those names: a call written `GetProfileInt` reaches the same member.
    int GetProfileIntW(const wchar_t* pszSection, const wchar_t* pszEntry, int nDefault);
    CString GetProfileStringW(const wchar_t* pszSection, const wchar_t* pszEntry, const wchar_t* pszDefault);
    bool SetProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nValue);
    // A null pszValue deletes the entry; a null pszEntry deletes the section.
    bool SetProfileString(const wchar_t* pszSection, const wchar_t* pszEntry, const wchar_t* pszValue);

protected:
    // "Software\<app>\CurrentPhone", opened or created for reading and watching only.
    HKEY OpenTargetKey();
    // Reads the seven values from m_hKey; every argument is written, a missing value as
    // empty, false or 0.
    void CollectPhoneInfo(bool& bOnline, unsigned char& nPort, CString& strModel, CString& strSN, CString& strDevice,
                          bool& bMTPOnline, CString& strMTPModel);

    // Reads the key once and starts the monitor thread; called by the constructor.
    void StartMonitor();
    // Ends the monitor thread (see the watcher: 3000 ms, then terminated). The snapshot
    // keeps its last values. ExitInstance and ExitROVezo call it before the library is
    // unloaded, where the thread can still end by itself.
    void StopMonitor();
    void UpdatePhoneInfo(bool bOnline, unsigned char nPort, const wchar_t* pszModel, const wchar_t* pszSN,
                         const wchar_t* pszDevice, bool bMTPOnline, const wchar_t* pszMTPModel);

    // The collectors set the capability members from the model text of the snapshot,
    // under the lock, at construction and at each change of the phone.
    void CollectPboInfo();                   // the phonebook's: fields, e-mail and postal counts
    void CollectSmsInfo();                   // the SMS drafts' number rule
    void CollectOrgInfo();                   // the organiser's flags of the model's family
    void CollectTriskOrgInfoFromRegistry();  // the organiser kinds from "Software\<app>\PhoneFunc"
    void CollectProfileInfo();               // the profiles' numbering

    // The snapshot: changed after construction only by the monitor thread, all together
    // under m_csPhoneInfo.
    bool m_bOnline;
    CString m_strModel;
    CString m_strSN;
    CString m_strDevice;
    unsigned char m_nPort;
    bool m_bMTPOnline;
    CString m_strMTPModel;

    // The watched key, thread and stop event, owned by the monitor below and named here
    // while it runs. The key is opened again when it is deleted and created again.
    HKEY m_hKey;
    // Guarded by m_csPhoneInfo, which is never held across a send.
    CArray<HWND, HWND> m_arrNotifyWnd;
    HANDLE m_hThread;
    HANDLE m_hStopEvent;
    // Recursive: the collectors call the family tests while they hold it.
    mutable CCriticalSection m_csPhoneInfo;

    // The capabilities that the getters of the same names return, computed from each new
    // snapshot under m_csPhoneInfo.
    bool m_bPboUseDynamicFields;
    bool m_bPboUseUrl;
    bool m_bPboUseAnniversary;
    int m_nEmailCount;
    int m_nPostalCount;
    bool m_bOrgSchedule;
    bool m_bOrgAnniversary;
    bool m_bOrgTodo;
    bool m_bOrgMiscellaneous;
    bool m_bOrgMemo;
    bool m_bOrgUseExtendedCalendar;
    bool m_bOrgUseTempIndex;
    bool m_bOrgUseEachIndex;
    bool m_bOrgUseAlarmTone;
    bool m_bOrgUseRepeatValue;
    bool m_bOrgUseExpiryCombo;
    bool m_bOrgAlarmUseWeekUnit;
    bool m_bOrgTaskUseCheckDate;
    bool m_bOrgTaskUseAlarm;
    bool m_bSmsDraftsSaveNumber;
    bool m_bOrgMemoUseDate;
    bool m_bOrgMemoDateEditable;
    bool m_bProfileAddedAtZero;

private:
    struct Monitor;
    CCurrentPhone();
    friend ROVEZO_API CCurrentPhone& CurrentPhone();
    friend void rovezo::StopCurrentPhoneMonitor();
    // Every capability member from the model text now in the snapshot and the flags of
    // the phone function key as last read.
    void CollectCapabilities();

    std::unique_ptr<Monitor> m_pMonitor;
};

// The one object of the process, constructed by the first call, which binds it to
// "Software\<registry key>\CurrentPhone" for the rest of the process. Call it only after
// the application object set its registry key (SetRegistryKey in InitInstance): a first
// call before that writes a debug trace (OutputDebugString, "ROVezo: CurrentPhone() was
// called before ...") and the object then reads and watches "Software\CurrentPhone".
ROVEZO_API CCurrentPhone& CurrentPhone();
