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
    EXPECT_EQ(d.GetDayOfYear(), 356);
    struct Bad { int y, mo, d, h, mi, s; } bad[] = {
        {2026, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 1, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0},
        {99, 1, 1, 0, 0, 0}, {10000, 1, 1, 0, 0, 0},
    };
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
    COleDateTime before(-1.5);  // 29 December 1899, noon
    EXPECT_EQ(before.GetDay(), 29);
    EXPECT_EQ(before.GetHour(), 12);
    EXPECT_TRUE(before < COleDateTime(-1.75));  // 18:00 of the same day
    EXPECT_TRUE(COleDateTime(-1.25) < before);  // 06:00 of the same day
    COleDateTime later = before + COleDateTimeSpan(0, 18, 0, 0);
    EXPECT_DOUBLE_EQ(later.m_dt, 0.25);
    EXPECT_DOUBLE_EQ((later - before).GetTotalHours(), 18.0);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.GetYear(), -1);
}

}  // namespace
