/*
 * Checks the dates worked out from a given day: the day itself and the starts of this week, the
 * next week, this month and the next month. A table supplies days, first weekdays and expected
 * results, and a shared check compares each date field by field. A second test covers the end of
 * the supported calendar and a day that does not exist.
 */
#include "ReferenceDates.h"

#include <gtest/gtest.h>

namespace {

// Weekdays count from Monday as 0, as in Windows locale settings, unlike
// COleDateTime::GetDayOfWeek, where Sunday is 1.
constexpr int kMonday = 0, kWednesday = 2, kSaturday = 5, kSunday = 6;

struct Ymd {
    int y, m, d;
};

void ExpectDate(const COleDateTime& actual, Ymd expected) {
    // The status comes first because the fields of an invalid date mean nothing; a failure here
    // leaves this helper but not the calling test.
    ASSERT_EQ(actual.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(actual.GetYear(), expected.y);
    EXPECT_EQ(actual.GetMonth(), expected.m);
    EXPECT_EQ(actual.GetDay(), expected.d);
    // The sum is 0 just when hour, minute and second are all 0, that is, at midnight.
    EXPECT_EQ(actual.GetHour() * 3600 + actual.GetMinute() * 60 + actual.GetSecond(), 0);
}

TEST(ReferenceDatesTest, WeeksAndMonthsAroundTheDay) {
    // For Tuesday (1) and weeks from Wednesday (2), the start lies (1 - 2 + 7) % 7 = 6 days back:
    // 22 becomes 16 December, and the next week starts 7 days later, on the 23rd.
    struct Case {
        Ymd day;
        int firstDayOfWeek;
        Ymd thisWeek, nextWeek, thisMonth, nextMonth;
    } cases[] = {
        // 2026-12-22 is a Tuesday.
        {{2026, 12, 22}, kSunday, {2026, 12, 20}, {2026, 12, 27}, {2026, 12, 1}, {2027, 1, 1}},
        {{2026, 12, 22}, kMonday, {2026, 12, 21}, {2026, 12, 28}, {2026, 12, 1}, {2027, 1, 1}},
        {{2026, 12, 22}, kWednesday, {2026, 12, 16}, {2026, 12, 23}, {2026, 12, 1}, {2027, 1, 1}},
        // The first day of the week is its own week's start.
        {{2026, 12, 20}, kSunday, {2026, 12, 20}, {2026, 12, 27}, {2026, 12, 1}, {2027, 1, 1}},
        {{2026, 12, 19}, kSaturday, {2026, 12, 19}, {2026, 12, 26}, {2026, 12, 1}, {2027, 1, 1}},
        // A week that begins in the year before.
        {{2027, 1, 1}, kMonday, {2026, 12, 28}, {2027, 1, 4}, {2027, 1, 1}, {2027, 2, 1}},
        // Leap day, and the next month of a short month.
        {{2024, 2, 29}, kSunday, {2024, 2, 25}, {2024, 3, 3}, {2024, 2, 1}, {2024, 3, 1}},
        {{2023, 2, 28}, kMonday, {2023, 2, 27}, {2023, 3, 6}, {2023, 2, 1}, {2023, 3, 1}},
        {{2026, 1, 31}, kSunday, {2026, 1, 25}, {2026, 2, 1}, {2026, 1, 1}, {2026, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.y << "-" << c.day.m << "-" << c.day.d << " week from "
                                        << c.firstDayOfWeek);
        rovezo::ReferenceDates dates = rovezo::WorkOutReferenceDates(c.day.y, c.day.m, c.day.d, c.firstDayOfWeek);
        ExpectDate(dates.today, c.day);
        ExpectDate(dates.thisWeek, c.thisWeek);
        ExpectDate(dates.nextWeek, c.nextWeek);
        ExpectDate(dates.thisMonth, c.thisMonth);
        ExpectDate(dates.nextMonth, c.nextMonth);
    }
}

TEST(ReferenceDatesTest, DatesBeyondThePlatformsRangeAreInvalid) {
    rovezo::ReferenceDates last = rovezo::WorkOutReferenceDates(9999, 12, 31, kMonday);
    ExpectDate(last.today, {9999, 12, 31});
    ExpectDate(last.thisMonth, {9999, 12, 1});
    // The next month would start on 1 January 10000, past the last date that COleDateTime can
    // hold.
    EXPECT_EQ(last.nextMonth.GetStatus(), COleDateTime::invalid);

    // 30 February does not exist, so the day and the week starts counted from it must be invalid;
    // nothing is expected here of the month starts.
    rovezo::ReferenceDates bad = rovezo::WorkOutReferenceDates(2026, 2, 30, kMonday);
    for (const COleDateTime* d : {&bad.today, &bad.thisWeek, &bad.nextWeek})
        EXPECT_EQ(d->GetStatus(), COleDateTime::invalid);
}

}  // namespace
