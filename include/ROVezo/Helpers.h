// Small helpers of the applications: reference dates, locale formats and three value types.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>
#include <afxdisp.h>

#include <XTWndHook.h>

#include "Export.h"

// The calendar reference dates of the applications' date displays, all at midnight of
// the local date: today, the first day of this week and of the next one (a week begins
// on the day that the user's locale names as its first), and the first day of this
// month and of the next one. The getters only hand out what the helper holds.
class ROVEZO_API CTodayHelper {
public:
    // Works the dates out from the local clock. Given a window of the calling thread, the
    // helper hooks it and works the dates out again whenever that window receives
    // WM_TIMECHANGE, so that a change of the system date shows; the helper must then be
    // destroyed on that thread. Without a window, or with one it cannot hook, the dates
    // stay as they are for the helper's whole life.
    explicit CTodayHelper(HWND hWndTimeChange = nullptr);
    // A copy holds the same dates and hooks the same window, when it is one of the
    // calling thread; the two are unhooked independently.
    CTodayHelper(const CTodayHelper& other);
    CTodayHelper& operator=(const CTodayHelper& other);
    ~CTodayHelper();

    // The dates worked out at construction or at the last time change, at midnight.
    COleDateTime GetToday() const;
    COleDateTime GetFirstDayOfThisWeek() const;
    COleDateTime GetFirstDayOfNextWeek() const;
    COleDateTime GetFirstDayOfThisMonth() const;
    COleDateTime GetFirstDayOfNextMonth() const;

protected:
    // Works the dates out from the system date; hooks the window for WM_TIMECHANGE.
    void WorkOutDates();
    void HookTimeChanges(HWND hWnd);

    CXTWndHook m_hook;                 // the hook on the time-change window, when there is one
    CArray<DWORD, DWORD> m_arrValues;  // kept empty
    // What the getters of the same names return.
    COleDateTime m_dtToday;
    COleDateTime m_dtThisWeek;
    COleDateTime m_dtNextWeek;
    COleDateTime m_dtThisMonth;
    COleDateTime m_dtNextMonth;
};

// The short-date and time format pictures of one locale, as the platform keeps them.
class ROVEZO_API CLocaleHelper {
public:
    // Starts with LOCALE_USER_DEFAULT, so that the formats follow the user's settings.
    CLocaleHelper() noexcept;
    CLocaleHelper(const CLocaleHelper& other) noexcept;
    CLocaleHelper& operator=(const CLocaleHelper& other) noexcept;

    // The locale whose formats the getters read; any value is kept as given.
    void SetLocale(unsigned long lcid) noexcept;
    unsigned long GetLocale() const noexcept;
    // Each is the empty text when the platform does not know the locale or the format
    // does not fit in 80 characters.
    CString GetShortDateFormat() const;
    CString GetTimeFormatW() const;

private:
    LCID m_lcid;
};

// Watches a launched program: whether it is loaded, and four values of the applications'
// own. All members start at 0 and false; the applications set them.
class ROVEZO_API CLaunchMon {
public:
    // Copies copy every member.
    CLaunchMon() noexcept;
    CLaunchMon(const CLaunchMon& other) noexcept;
    CLaunchMon& operator=(const CLaunchMon& other) noexcept;

    bool IsLoaded() const noexcept;  // m_bLoaded

    // The applications' values and the loaded flag, read and written by them only.
    DWORD m_dwValue1;
    bool m_bLoaded;
    DWORD m_dwValue2;
    DWORD m_dwValue3;
    DWORD m_dwValue4;
};

// A phone number held as text; copies share nothing.
class ROVEZO_API CPhoneNo {
public:
    // Empty, or the given text (a null one gives the empty text); copies copy the text.
    CPhoneNo();
    explicit CPhoneNo(const wchar_t* pszNumber);
    CPhoneNo(const CPhoneNo& other);
    CPhoneNo& operator=(const CPhoneNo& other);

    CString m_strNumber;  // the number as text, unchecked
};
