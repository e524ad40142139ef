/*
 * Works out where the current and next week and month begin for a given day, and reads the
 * locale's first weekday.
 */
#include "ReferenceDates.h"

namespace rovezo {

ReferenceDates WorkOutReferenceDates(int nYear, int nMonth, int nDay, int nFirstDayOfWeek) {
    ReferenceDates dates;
    dates.today = COleDateTime(nYear, nMonth, nDay, 0, 0, 0);
    // The date's day of the week runs from 1 (Sunday) to 7; the locale's from 0 (Monday).
    const int firstDay = (nFirstDayOfWeek + 1) % 7 + 1;
    // Adding 7 keeps the remainder from going negative: with Monday first (2), a Sunday (1) gives
    // (1 - 2 + 7) % 7 = 6 days back.
    const int daysIntoWeek = (dates.today.GetDayOfWeek() - firstDay + 7) % 7;
    dates.thisWeek = dates.today - COleDateTimeSpan(daysIntoWeek, 0, 0, 0);
    dates.nextWeek = dates.thisWeek + COleDateTimeSpan(7, 0, 0, 0);
    dates.thisMonth = COleDateTime(nYear, nMonth, 1, 0, 0, 0);
    dates.nextMonth = nMonth == 12 ? COleDateTime(nYear + 1, 1, 1, 0, 0, 0)
                                   : COleDateTime(nYear, nMonth + 1, 1, 0, 0, 0);
    return dates;
}

int UserFirstDayOfWeek() {
    wchar_t digit[2] = {};
    // The count includes the closing null, so one digit makes 2.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit, 2) != 2) return 0;
    return digit[0] >= L'0' && digit[0] <= L'6' ? digit[0] - L'0' : 0;
}

}  // namespace rovezo
