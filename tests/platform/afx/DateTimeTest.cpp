/*
 * Checks dates stored as a count of days from 30 December 1899, with the time of day as the
 * fraction, and the spans between them. Dates and spans carry a status beside their number, which
 * arithmetic passes on and which decides what the getters and Format give. The tests use fixed
 * dates and share no state.
 */
#include <afxdisp.h>
#include <gtest/gtest.h>

namespace {

TEST(COleDateTimeTest, FieldsRoundTripAndBadFieldsGiveInvalid) {
    COleDateTime d(2026, 12, 22, 15, 40, 30);
    ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d.GetYear(), 2026);
    EXPECT_EQ(d.GetMonth(), 12);
    EXPECT_EQ(d.GetDay(), 22);
    EXPECT_EQ(d.GetHour(), 15);
    EXPECT_EQ(d.GetMinute(), 40);
    EXPECT_EQ(d.GetSecond(), 30);
    EXPECT_EQ(d.GetDayOfWeek(), 3);  // a Tuesday
    // 22 December is 9 days before the end of a year of 365 days: 365 - 9 = 356.
    EXPECT_EQ(d.GetDayOfYear(), 356);
    struct Bad {
        int y, mo, d, h, mi, s;
    } bad[] = {
        {2026, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0}, {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0},
    };
    // 2026 is no leap year, months and days start at 1, hours end at 23, and years run from 100 to
    // 9999.
    for (const Bad& b : bad) {
        COleDateTime x(b.y, b.mo, b.d, b.h, b.mi, b.s);
        EXPECT_EQ(x.GetStatus(), COleDateTime::invalid) << b.y << "-" << b.mo << "-" << b.d << " " << b.h;
        EXPECT_EQ(x.GetYear(), -1);
    }
    EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
}

TEST(COleDateTimeTest, DatesBeforeTheEpochCompareAndAddLinearly) {
    COleDateTime epoch(1899, 12, 30, 0, 0, 0);
    EXPECT_EQ(epoch.m_dt, 0.0);
    // Below zero the fraction still counts forward from midnight: -1.5 is day -1 plus half a day.
    // So -1.75 is later than -1.5, and comparing the raw numbers would give the wrong order.
    COleDateTime before(-1.5);  // 29 December 1899, noon
    EXPECT_EQ(before.GetDay(), 29);
    EXPECT_EQ(before.GetHour(), 12);
    EXPECT_TRUE(before < COleDateTime(-1.75));  // 18:00 of the same day
    EXPECT_TRUE(COleDateTime(-1.25) < before);  // 06:00 of the same day
    // On a straight time line -1.5 lies half a day before the epoch, and -0.5 + 0.75 = 0.25, which
    // is 06:00 on the epoch day.
    COleDateTime later = before + COleDateTimeSpan(0, 18, 0, 0);
    EXPECT_DOUBLE_EQ(later.m_dt, 0.25);
    EXPECT_DOUBLE_EQ((later - before).GetTotalHours(), 18.0);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.GetYear(), -1);
}

}  // namespace

namespace {

TEST(COleDateTimeSpanTest, TotalsAreWholeUnitsAfterRoundingToTheSecond) {
    struct Case {
        double span;
        double days, hours, minutes, seconds;
        long partDays, partHours, partMinutes, partSeconds;
    } cases[] = {
        {1.75, 1, 42, 2520, 151200, 1, 18, 0, 0},
        {-1.75, -1, -42, -2520, -151200, -1, -18, 0, 0},      // truncated towards zero
        {1.0 - 0.1 / 86400, 1, 24, 1440, 86400, 1, 0, 0, 0},  // a tenth of a second short of a day
        {0.5 / 1440, 0, 0, 0, 30, 0, 0, 0, 30},
    };
    // 1.75 days are 42 whole hours in total, but 1 day and 18 hours in parts. The span a tenth of
    // a second short of a day rounds to 86400 seconds first and so counts as a full day; plain
    // truncation would give 0 days.
    for (const Case& c : cases) {
        COleDateTimeSpan s(c.span);
        EXPECT_EQ(s.GetTotalDays(), c.days) << c.span;
        EXPECT_EQ(s.GetTotalHours(), c.hours) << c.span;
        EXPECT_EQ(s.GetTotalMinutes(), c.minutes) << c.span;
        EXPECT_EQ(s.GetTotalSeconds(), c.seconds) << c.span;
        EXPECT_EQ(s.GetDays(), c.partDays) << c.span;
        EXPECT_EQ(s.GetHours(), c.partHours) << c.span;
        EXPECT_EQ(s.GetMinutes(), c.partMinutes) << c.span;
        EXPECT_EQ(s.GetSeconds(), c.partSeconds) << c.span;
    }
}

TEST(COleDateTimeSpanTest, ArithmeticCarriesAnInvalidStatus) {
    COleDateTimeSpan bad(1.0);
    bad.SetStatus(COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTimeSpan(2.0) + bad).GetStatus(), COleDateTimeSpan::invalid);
    COleDateTime date(2026, 1, 1, 0, 0, 0);
    // An invalid span makes the date invalid too, although the date itself was valid.
    date -= bad;
    EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((-COleDateTimeSpan(0.5)).m_span, -0.5);
}

TEST(COleDateTimeTest, FormatOfNullAndInvalidDates) {
    COleDateTime date;
    date.SetStatus(COleDateTime::null);
    EXPECT_EQ(date.Format(), L"");
    EXPECT_EQ(date.Format(L"%Y"), L"");
    date.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(date.Format(), L"Invalid DateTime");
    COleDateTime valid(2026, 12, 24, 7, 5, 9);
    EXPECT_EQ(valid.Format(L"%Y-%m-%d %H:%M:%S"), L"2026-12-24 07:05:09");
    // A null format gives the text of an invalid date even though this date is valid.
    EXPECT_EQ(valid.Format(static_cast<LPCTSTR>(nullptr)), L"Invalid DateTime");
    EXPECT_FALSE(valid.Format(VAR_DATEVALUEONLY, LANG_USER_DEFAULT).IsEmpty());
}

}  // namespace
