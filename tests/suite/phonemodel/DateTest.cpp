// The phone's dates: the civil date of an OLE Automation date and back, and their text.
#include "CivilDate.h"
#include "DateText.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using namespace phonemodel;

TEST(CivilDate, DaysOfTheCalendarAndBack) {
    const struct {
        CivilDate civil;
        bool valid;
        double date;
    } cases[] = {
        {{1900, 1, 1, 0, 0}, true, 2.0},
        {{1899, 12, 31, 0, 0}, false, 0.0},
        {{2024, 2, 29, 0, 0}, true, 45351.0},
        {{2023, 2, 29, 0, 0}, false, 0.0},
        {{2000, 2, 29, 12, 0}, true, 36585.5},
        {{1900, 2, 29, 0, 0}, false, 0.0},
        {{2026, 12, 28, 10, 0}, true, 46384.0 + 10.0 / 24},
        {{9999, 12, 31, 23, 59}, true, 2958465.0 + 1439.0 / 1440},
        {{10000, 1, 1, 0, 0}, false, 0.0},
        {{2026, 4, 31, 0, 0}, false, 0.0},
        {{2026, 13, 1, 0, 0}, false, 0.0},
        {{2026, 1, 1, 24, 0}, false, 0.0},
        {{2026, 1, 1, 0, 60}, false, 0.0},
    };
    for (const auto& c : cases) {
        double date = -1;
        EXPECT_EQ(FromCivilDate(c.civil, date), c.valid) << c.civil.year << "-" << c.civil.month << "-" << c.civil.day;
        EXPECT_DOUBLE_EQ(date, c.date);
        if (!c.valid) continue;
        const CivilDate back = ToCivilDate(date);
        EXPECT_EQ(back.year, c.civil.year);
        EXPECT_EQ(back.month, c.civil.month);
        EXPECT_EQ(back.day, c.civil.day);
        EXPECT_EQ(back.hour, c.civil.hour);
        EXPECT_EQ(back.minute, c.civil.minute);
    }
}

TEST(CivilDate, ADateRoundsToTheNearestMinute) {
    const CivilDate c = ToCivilDate(46384.0 + (10 * 60 + 29.6) / 1440);
    EXPECT_EQ(c.hour, 10);
    EXPECT_EQ(c.minute, 30);
    const CivilDate midnight = ToCivilDate(46384.0 + 1439.7 / 1440);
    EXPECT_EQ(midnight.day, 29);
    EXPECT_EQ(midnight.hour, 0);
}

TEST(DateText, DatesReadAndWriteAsTheirText) {
    const struct {
        const wchar_t* text;
        bool valid;
        double date;
    } cases[] = {
        {L"", true, 0.0},
        {L"1899-12-31", false, 0.0},
        {L"1900-01-01", true, 2.0},
        {L"2026-12-28 10:00", true, 46384.0 + 10.0 / 24},
        {L"2024-02-29", true, 45351.0},
        {L"2023-02-29", false, 0.0},
        {L"2026-12-28 24:00", false, 0.0},
        {L"2026-12-28T10:00", false, 0.0},
        {L"2026-1-28", false, 0.0},
        {L"2026-12-28 10:00x", false, 0.0},
    };
    for (const auto& c : cases) {
        double date = -1;
        EXPECT_EQ(ParseDateText(c.text, date), c.valid) << std::wstring(c.text).size();
        EXPECT_DOUBLE_EQ(date, c.date);
        if (c.valid && c.date != 0) {
            EXPECT_EQ(FormatDateText(c.date).substr(0, wcslen(c.text)), c.text);
        }
    }
    EXPECT_EQ(FormatDateText(0), L"");
}

}  // namespace
