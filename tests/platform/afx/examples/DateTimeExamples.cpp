// COleDateTime and COleDateTimeSpan.
#include <afxdisp.h>

#include <gtest/gtest.h>

namespace {

TEST(DateTimeExamples, PartsAndFormat) {
    COleDateTime t(1999, 3, 19, 22, 15, 0);
    ASSERT(t.GetStatus() == COleDateTime::valid);
    ASSERT(t.GetYear() == 1999 && t.GetMonth() == 3 && t.GetDay() == 19);
    // Days count from Sunday as 1, so Friday is 6.
    ASSERT(t.GetDayOfWeek() == 6);  // a Friday
    CString s = t.Format(_T("%A, %B %d, %Y"));
    ASSERT(s == _T("Friday, March 19, 1999"));
    ASSERT(t.Format(_T("%H:%M")) == _T("22:15"));
    // February 30 is not carried over into March: the value is marked invalid, and formatting it
    // gives a fixed text.
    COleDateTime bad(2000, 2, 30, 0, 0, 0);
    ASSERT(bad.GetStatus() == COleDateTime::invalid);
    ASSERT(bad.Format(_T("%Y")) == _T("Invalid DateTime"));
}

TEST(DateTimeExamples, SpanBetweenTwoDates) {
    COleDateTime start(2026, 1, 1, 8, 0, 0);
    COleDateTime end(2026, 1, 3, 20, 30, 0);
    COleDateTimeSpan span = end - start;
    // Days, hours and minutes are the parts of the span, while the totals express all of it in one
    // unit: 2 * 24 + 12 = 60 hours, 60 * 60 + 30 = 3630 minutes, 3630 * 60 = 217800 seconds.
    ASSERT(span.GetDays() == 2);
    ASSERT(span.GetHours() == 12);
    ASSERT(span.GetMinutes() == 30);
    ASSERT(span.GetTotalDays() == 2);  // whole days
    ASSERT(span.GetTotalHours() == 60);
    ASSERT(span.GetTotalMinutes() == 3630);
    ASSERT(span.GetTotalSeconds() == 217800);
    ASSERT(span.Format(_T("%D days, %H:%M")) == _T("2 days, 12:30"));
}

TEST(DateTimeExamples, MovingADateBySpans) {
    COleDateTime t(2026, 12, 24, 9, 0, 0);
    COleDateTimeSpan week(7, 0, 0, 0);
    t += week;
    ASSERT(t.GetMonth() == 12 && t.GetDay() == 31);
    // Ten hours before 9:00 on the 31st crosses midnight to 23:00 on the 30th.
    t -= COleDateTimeSpan(0, 10, 0, 0);
    ASSERT(t.GetDay() == 30 && t.GetHour() == 23);
    COleDateTimeSpan total = week;
    // Seven days are 168 hours; taking off 36 leaves 132.
    total -= COleDateTimeSpan(1, 12, 0, 0);
    ASSERT(total.GetTotalHours() == 132);
    ASSERT(total < week);
}

}  // namespace
