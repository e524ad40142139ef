#include "afxdisp.h"

#include <cmath>

namespace {
// OLE dates before 1899-12-30 keep the time of day as a positive fraction behind a
// negative day number; arithmetic and comparison work on the linear value instead.
double ToLinear(DATE dt) {
    if (dt >= 0) return dt;
    double day = std::ceil(dt);
    return day + (day - dt);
}
DATE FromLinear(double linear) {
    if (linear >= 0) return linear;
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
    return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
           h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}
}  // namespace

COleDateTime::COleDateTime() : m_dt(0), m_status(valid) {}
COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(valid) {}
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

int COleDateTime::SetDateTime(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    DATE dt = 0;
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
int COleDateTime::SetTime(int h, int mi, int s) { return SetDateTime(1899, 12, 30, h, mi, s); }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    return m_status == valid && VariantTimeToSystemTime(m_dt, &st);
}

#define AFX_DATE_PART(name, expr)           \
    int COleDateTime::name() const {        \
        SYSTEMTIME st;                      \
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
    for (int m = 1; m < st.wMonth; ++m) day += DaysInMonth(st.wYear, m);
    return day;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    return m_status == other.m_status && m_dt == other.m_dt;
}
bool COleDateTime::operator<(const COleDateTime& other) const { return ToLinear(m_dt) < ToLinear(other.m_dt); }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime result(FromLinear(ToLinear(m_dt) + span.m_span));
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) result.m_status = invalid;
    return result;
}
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    return *this + COleDateTimeSpan(-span.m_span);
}
COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    COleDateTimeSpan span(ToLinear(m_dt) - ToLinear(other.m_dt));
    if (m_status != valid || other.m_status != valid) span.m_status = COleDateTimeSpan::invalid;
    return span;
}

COleDateTimeSpan::COleDateTimeSpan() : m_span(0), m_status(valid) {}
COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc), m_status(valid) {}
COleDateTimeSpan::COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
    : m_span(lDays + (nHours + (nMins + nSecs / 60.0) / 60.0) / 24.0), m_status(valid) {}
long COleDateTimeSpan::GetDays() const { return static_cast<long>(m_span); }
