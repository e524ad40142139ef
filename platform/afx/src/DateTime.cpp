/*
 * Implements date and time values, and spans between them, on the platform's DATE number, which
 * counts days from 1899-12-30. Setting a date goes through SetDateTime, which validates the fields
 * and records a status; reading the parts goes back through GetAsSystemTime. Arithmetic converts
 * to a linear day count, adds or subtracts, and converts back. The status travels with each
 * result, so one operand that is not valid makes the sum or difference invalid.
 */
#include "afxdisp.h"

#include <cmath>
#include <ctime>
#include <cwchar>

namespace {
// OLE dates before 1899-12-30 keep the time of day as a positive fraction behind a
// negative day number; arithmetic and comparison work on the linear value instead.
double ToLinear(DATE dt) {
    // For -1.25, which is 06:00 on 29 December 1899, the day is -1 and the time 0.25, giving
    // -0.75.
    if (dt >= 0) return dt;
    double day = std::ceil(dt);
    return day + (day - dt);
}
DATE FromLinear(double linear) {
    if (linear >= 0) return linear;
    // The inverse rounds down to find the day: -0.75 gives day -1 and fraction 0.25, hence -1.25.
    // Whole days need no change.
    double day = std::floor(linear);
    double fraction = linear - day;
    return fraction == 0 ? day : day - fraction;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool FieldsValid(int y, int mo, int d, int h, int mi, int s) {
    // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
    // matters.
    return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h <= 23 &&
           mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}
}  // namespace

COleDateTime::COleDateTime() : m_dt(0), m_status(valid) {}
COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(valid) {}
// Milliseconds are not carried over, so the value has a resolution of whole seconds.
COleDateTime::COleDateTime(const SYSTEMTIME& st) : COleDateTime() {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}
COleDateTime::COleDateTime(int y, int mo, int d, int h, int mi, int s) : COleDateTime() {
    SetDateTime(y, mo, d, h, mi, s);
}

COleDateTime COleDateTime::GetCurrentTime() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return COleDateTime(st);
}

// Returns 0 on success and 1 on failure. A failure also overwrites the old value with 0 and marks
// it invalid.
int COleDateTime::SetDateTime(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    DATE dt = 0;
    // Checks the original integers and not the WORD copies, where a value such as 65537 would have
    // wrapped round to 1.
    if (FieldsValid(y, mo, d, h, mi, s) && SystemTimeToVariantTime(&st, &dt)) {
        m_dt = dt;
        m_status = valid;
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    return m_status == valid ? 0 : 1;
}
int COleDateTime::SetDate(int y, int mo, int d) { return SetDateTime(y, mo, d, 0, 0, 0); }
// Uses the day numbered zero, so the value is the time fraction alone, 0.25 for 06:00. Any date
// held before is lost.
int COleDateTime::SetTime(int h, int mi, int s) { return SetDateTime(1899, 12, 30, h, mi, s); }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    return m_status == valid && VariantTimeToSystemTime(m_dt, &st);
}

// Each generated getter returns -1 when the value is not valid or cannot be converted. The day of
// the week is shifted by one, so Sunday is 1 and Saturday 7.
#define AFX_DATE_PART(name, expr)                 \
    int COleDateTime::name() const {              \
        SYSTEMTIME st;                            \
        return GetAsSystemTime(st) ? (expr) : -1; \
    }
AFX_DATE_PART(GetYear, st.wYear)
AFX_DATE_PART(GetMonth, st.wMonth)
AFX_DATE_PART(GetDay, st.wDay)
AFX_DATE_PART(GetHour, st.wHour)
AFX_DATE_PART(GetMinute, st.wMinute)
AFX_DATE_PART(GetSecond, st.wSecond)
AFX_DATE_PART(GetDayOfWeek, st.wDayOfWeek + 1)
#undef AFX_DATE_PART

int COleDateTime::GetDayOfYear() const {
    SYSTEMTIME st;
    if (!GetAsSystemTime(st)) return -1;
    int day = st.wDay;
    // Adds the full months before this one: 1 March of a leap year gives 1 + 31 + 29 = 61.
    for (int m = 1; m < st.wMonth; ++m) day += DaysInMonth(st.wYear, m);
    return day;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    return m_status == other.m_status && m_dt == other.m_dt;
}
// The raw numbers would order times before 1899-12-30 backwards: 18:00 on the 29th is -1.75 and
// 06:00 is -1.25, while their linear values are -0.25 and -0.75.
bool COleDateTime::operator<(const COleDateTime& other) const { return ToLinear(m_dt) < ToLinear(other.m_dt); }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    // Taking half a day from 0.25 gives -0.25 on the linear scale, stored as -1.75: 18:00 on the
    // previous day.
    COleDateTime result(FromLinear(ToLinear(m_dt) + span.m_span));
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) result.m_status = invalid;
    return result;
}
// Negation keeps the span's status, so an invalid span still yields an invalid date.
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + -span; }
COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    COleDateTimeSpan span(ToLinear(m_dt) - ToLinear(other.m_dt));
    if (m_status != valid || other.m_status != valid) span.m_status = COleDateTimeSpan::invalid;
    return span;
}

COleDateTimeSpan::COleDateTimeSpan() : m_span(0), m_status(valid) {}
COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc), m_status(valid) {}
// Parts may exceed their usual range or be negative: 36 hours are stored as 1.5 days.
COleDateTimeSpan::COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
    : m_span(lDays + (nHours + (nMins + nSecs / 60.0) / 60.0) / 24.0), m_status(valid) {}
void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) {
    *this = COleDateTimeSpan(lDays, nHours, nMins, nSecs);
}

// Day fractions such as 1/24 are not exact in binary. Rounding to seconds first keeps a one-hour
// span from being truncated to 59 minutes; all the getters below divide this integer.
LONGLONG COleDateTimeSpan::RoundedSeconds() const { return std::llround(m_span * 86400.0); }
// The totals count complete units, so 1.5 days gives 1.
double COleDateTimeSpan::GetTotalDays() const { return static_cast<double>(RoundedSeconds() / 86400); }
double COleDateTimeSpan::GetTotalHours() const { return static_cast<double>(RoundedSeconds() / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const { return static_cast<double>(RoundedSeconds() / 60); }
double COleDateTimeSpan::GetTotalSeconds() const { return static_cast<double>(RoundedSeconds()); }
long COleDateTimeSpan::GetDays() const { return static_cast<long>(RoundedSeconds() / 86400); }
// The remainder after whole days: 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second.
// For a negative span each part is negative or zero.
long COleDateTimeSpan::GetHours() const { return static_cast<long>(RoundedSeconds() / 3600 % 24); }
long COleDateTimeSpan::GetMinutes() const { return static_cast<long>(RoundedSeconds() / 60 % 60); }
long COleDateTimeSpan::GetSeconds() const { return static_cast<long>(RoundedSeconds() % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const {
    COleDateTimeSpan sum(m_span + other.m_span);
    if (m_status != valid || other.m_status != valid) sum.m_status = invalid;
    return sum;
}
COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const { return *this + -other; }
COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan negated(-m_span);
    negated.m_status = m_status;
    return negated;
}

CString COleDateTimeSpan::Format(LPCTSTR lpszFormat) const {
    CString text;
    if (!lpszFormat) return text;
    for (const wchar_t* p = lpszFormat; *p; ++p) {
        // A percent sign at the very end has no letter after it and is copied as text.
        if (*p != L'%' || !p[1]) {
            text += *p;
            continue;
        }
        switch (*++p) {
        case L'D': text.AppendFormat(L"%ld", GetDays()); break;
        case L'H': text.AppendFormat(L"%02ld", GetHours()); break;
        case L'M': text.AppendFormat(L"%02ld", GetMinutes()); break;
        case L'S': text.AppendFormat(L"%02ld", GetSeconds()); break;
        // An unknown letter is printed without its percent sign, which also makes %% print a
        // single one.
        default: text += *p; break;
        }
    }
    return text;
}

namespace {
const wchar_t kInvalidText[] = L"Invalid DateTime";
}  // namespace

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
    if (m_status == null) return CString();
    BSTR text = nullptr;
    if (m_status != valid || FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text))) return CString(kInvalidText);
    CString result(text);
    // The platform allocated this text for the caller, so it is freed once the string has its own
    // copy.
    SysFreeString(text);
    return result;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
    if (m_status == null) return CString();
    SYSTEMTIME st;
    if (!lpszFormat || !GetAsSystemTime(st)) return CString(kInvalidText);
    struct tm tm = {};
    // The C structure counts years from 1900, and months and days of the year from 0, hence the
    // subtractions here and below.
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_wday = st.wDayOfWeek;
    tm.tm_yday = GetDayOfYear() - 1;
    tm.tm_isdst = -1;
    wchar_t buffer[512];
    // Returns 0 when the text does not fit the buffer, so an overlong result comes out as an empty
    // string.
    size_t n = wcsftime(buffer, sizeof buffer / sizeof buffer[0], lpszFormat, &tm);
    return CString(buffer, static_cast<int>(n));
}
