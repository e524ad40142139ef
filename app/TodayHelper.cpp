/*
 * Keeps the reference dates of the current day and works them out again when a hooked window
 * receives WM_TIMECHANGE. The constructor computes the dates before it hooks, so the getters have
 * values even without a window. Between those messages the getters return the stored dates and do
 * not look at the clock.
 */
#include "ROVezo/Helpers.h"

#include "ReferenceDates.h"

CTodayHelper::CTodayHelper(HWND hWndTimeChange) {
    WorkOutDates();
    HookTimeChanges(hWndTimeChange);
}

CTodayHelper::CTodayHelper(const CTodayHelper& other)
    : m_dtToday(other.m_dtToday),
      m_dtThisWeek(other.m_dtThisWeek),
      m_dtNextWeek(other.m_dtNextWeek),
      m_dtThisMonth(other.m_dtThisMonth),
      m_dtNextMonth(other.m_dtNextMonth) {
    m_arrValues.Copy(other.m_arrValues);
    // The hook's handler holds the address of its own object, so a copy hooks the same window for
    // itself instead of taking over the other's handler.
    HookTimeChanges(other.m_hook.GetHookedWindow());
}

CTodayHelper& CTodayHelper::operator=(const CTodayHelper& other) {
    // An array must not be copied onto itself, so self-assignment leaves before Copy.
    if (this == &other) return *this;
    m_arrValues.Copy(other.m_arrValues);
    m_dtToday = other.m_dtToday;
    m_dtThisWeek = other.m_dtThisWeek;
    m_dtNextWeek = other.m_dtNextWeek;
    m_dtThisMonth = other.m_dtThisMonth;
    m_dtNextMonth = other.m_dtNextMonth;
    HookTimeChanges(other.m_hook.GetHookedWindow());
    return *this;
}

CTodayHelper::~CTodayHelper() = default;

COleDateTime CTodayHelper::GetToday() const { return m_dtToday; }
COleDateTime CTodayHelper::GetFirstDayOfThisWeek() const { return m_dtThisWeek; }
COleDateTime CTodayHelper::GetFirstDayOfNextWeek() const { return m_dtNextWeek; }
COleDateTime CTodayHelper::GetFirstDayOfThisMonth() const { return m_dtThisMonth; }
COleDateTime CTodayHelper::GetFirstDayOfNextMonth() const { return m_dtNextMonth; }

void CTodayHelper::WorkOutDates() {
    SYSTEMTIME now;
    // The clock is read once, so all five dates belong to the same day even around midnight.
    GetLocalTime(&now);
    const rovezo::ReferenceDates dates = rovezo::WorkOutReferenceDates(now.wYear, now.wMonth, now.wDay,
                                                                       rovezo::UserFirstDayOfWeek());
    m_dtToday = dates.today;
    m_dtThisWeek = dates.thisWeek;
    m_dtNextWeek = dates.nextWeek;
    m_dtThisMonth = dates.thisMonth;
    m_dtNextMonth = dates.nextMonth;
}

void CTodayHelper::HookTimeChanges(HWND hWnd) {
    // Without a window any earlier hook is dropped, as when assigning from an object that has
    // none.
    if (!hWnd) {
        m_hook.UnhookWindow();
        return;
    }
    m_hook.HookWindow(hWnd, [this](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_TIMECHANGE) WorkOutDates();
        return false;  // the window still hears of the change
    });
}
