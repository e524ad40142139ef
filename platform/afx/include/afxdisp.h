// OLE support of the framework layer: initialisation, control container, dates.
#pragma once

#include "afxwin.h"
#include <ole2.h>
#include <oleauto.h>

// Initialises OLE on the calling thread; the framework ends it when the program ends.
AFX_API BOOL AfxOleInit();
// Ends what AfxOleInit started on this thread; called by the program entry.
AFX_API void AfxOleTerm(BOOL bJustRevoke = FALSE);
// Lets windows host controls. This layer hosts none, so it only records the wish.
AFX_API void AfxEnableControlContainer();
AFX_API BOOL AfxControlContainerEnabled();

class COleDateTimeSpan;

// An OLE Automation date (days since 30 December 1899) with a status.
class AFX_API COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime();
    COleDateTime(DATE dtSrc);
    COleDateTime(const SYSTEMTIME& st);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // A date outside the platform's range, or a bad field, leaves the status invalid.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // Each returns -1 when the date is not valid. Day of week: 1 is Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    DATE m_dt;
    DateTimeStatus m_status;
};

// A span of days, with a status.
class AFX_API COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan();
    COleDateTimeSpan(double dblSpanSrc);
    COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    double GetTotalDays() const { return m_span; }
    long GetDays() const;
    DateTimeSpanStatus GetStatus() const { return m_status; }

    double m_span;
    DateTimeSpanStatus m_status;
};
