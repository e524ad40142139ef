// The reference dates of a calendar day, apart from the clock so that any day can be tried.
#pragma once

#include <afxdisp.h>

namespace rovezo {

struct ReferenceDates {
    COleDateTime today;
    COleDateTime thisWeek;
    COleDateTime nextWeek;
    COleDateTime thisMonth;
    COleDateTime nextMonth;
};

// Days of the week counted as the locale counts them: 0 Monday to 6 Sunday.
// Each date is at midnight; a date the platform cannot hold is invalid.
ReferenceDates WorkOutReferenceDates(int nYear, int nMonth, int nDay, int nFirstDayOfWeek);

// The first day of the week of the user's locale; Monday when the locale does not say.
int UserFirstDayOfWeek();

}  // namespace rovezo
