// The simulated phone's file: every record kind is read, damaged lines are refused with
// their line number, and what is written reads back the same.
#include "support/CapturedRun.h"
#include "support/AgentTestSupport.h"
#include "PhoneFile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using simphone::LoadPhone;
using phonemodel::Phone;

TEST(PhoneFileTest, TheBundledPhoneHoldsEveryRecordKind) {
    Phone phone;
    std::wstring error;
    ASSERT_TRUE(LoadPhone(suite_testing::DemoDataFile(L"n970.phone"), phone, error)) << error;
    EXPECT_EQ(phone.groups.size(), 2u);
    ASSERT_EQ(phone.contacts.size(), 3u);
    EXPECT_EQ(phone.contacts[2].memory, phonemodel::Memory::SM);
    EXPECT_EQ(phone.contacts[2].email, L"");
    ASSERT_EQ(phone.organiser.size(), 4u);
    EXPECT_DOUBLE_EQ(phone.organiser[0].start, 46384.0 + 10.0 / 24);  // 2026-12-28 10:00
    EXPECT_EQ(phone.organiser[0].alarmMinutes, 15);
    EXPECT_EQ(phone.organiser[2].end, 0.0);
    EXPECT_EQ(phone.organiser[2].alarmMinutes, -1);
    EXPECT_EQ(phone.organiser[3].title, L"Gate code 4711|B");
    EXPECT_EQ(phone.sms.size(), 2u);
    EXPECT_EQ(phone.mms.size(), 1u);
    EXPECT_EQ(phone.profiles.size(), 2u);
    EXPECT_FALSE(phone.privateLocked);
}

TEST(PhoneFileTest, DamagedLinesAreRefusedWithTheirLineAndReason) {
    agent_testing::ScratchFolder folder(L"PhoneFile");
    const std::wstring path = folder.Path() + L"\\damaged.phone";
    // This sound line goes in front of each damaged one. It makes the expected line number 2,
    // supplies the first index 1 for the duplicate case, and would show up in the phone if a
    // refused file were partly kept.
    const std::string good = "contact|ME|1||Anna|123|\n";
    // The record kind is not counted as a field: "contact|ME|2||Ben|456" has five, and the closing
    // bar of a good line adds the empty sixth. Several rows sit just past a limit, such as index 0
    // and 10000 around 1 to 9999, a name of 51 characters and volume 8.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"calendar|1|x", "unknown record kind \"calendar\""},
        {"contact|ME|2||Ben|456", "contact needs 6 fields, found 5"},
        {"contact|XX|2||Ben|456|", "unknown memory \"XX\""},
        {"contact|ME|0||Ben|456|", "index 0 is outside 1 to 9999"},
        {"contact|ME|10000||Ben|456|", "index 10000 is outside 1 to 9999"},
        {"contact|ME|1x||Ben|456|", "index \"1x\" is not a number"},
        {"contact|ME|1||Ben|456|", "contact index 1 appears twice"},
        {"contact|ME|2||123456789012345678901234567890123456789012345678901|456|", "name is longer than 50"},
        {"organiser|todo|1|Pay|||2027-02-30|||0", "start \"2027-02-30\" is not a date"},
        {"organiser|schedule|1|Meet|||2027-01-02 10:00|2027-01-02 09:00||0", "the end lies before the start"},
        {"organiser|memo|1|Note|||||soon|0", "alarm minutes \"soon\" is not a number"},
        {"organiser|memo|1|Note||||||2", "done 2 is outside 0 to 1"},
        {"sms|ME|1|trash|0|123|2026-12-21|Hi", "unknown box \"trash\""},
        {"profile|1|Loud|ring.mid|8|0", "volume 8 is outside 0 to 7"},
        {"group|1|Family\\x|ring.mid", "unknown escape \\x"},
        {"group|1|Family|ring.mid\\", "a backslash ends the line"},
        {"private|open", "unknown private state \"open\""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(suite_testing::WriteFileBytes(path, good + c.line + "\n"));
        Phone phone;
        // Set before the load so that a loader which clears or replaces the phone and then fails
        // is noticed. The empty contact list alone would only reveal a partial fill.
        phone.privateLocked = true;
        std::wstring error;
        EXPECT_FALSE(LoadPhone(path, phone, error)) << c.line;
        // Cutting each wide character to a char keeps ASCII intact, and the fragments searched for
        // are ASCII.
        std::string narrow(error.begin(), error.end());
        EXPECT_NE(narrow.find(", line 2: "), std::string::npos) << narrow;
        EXPECT_NE(narrow.find(c.reason), std::string::npos) << narrow;
        EXPECT_TRUE(phone.contacts.empty() && phone.privateLocked) << "a refused file leaves the phone as it was";
    }
}

TEST(PhoneFileTest, FilesThatAreNoTextAreRefused) {
    agent_testing::ScratchFolder folder(L"PhoneFile");
    const std::wstring path = folder.Path() + L"\\odd.phone";
    const struct {
        // A std::string with an explicit length is needed for the null row: a plain char pointer
        // would end at the null, and the loader would never see it. The length 24 counts the null
        // and the line end.
        std::string bytes;
        // In the first row, byte C3 opens a two-byte UTF-8 sequence, but the bar after it cannot
        // continue one. The last row is a single byte over the size limit.
        const wchar_t* reason;
    } cases[] = {
        {"contact|ME|1||Ann\xc3|123|\n", L"is not valid UTF-8"},
        {std::string("contact|ME|1||Ann\0|123|\n", 24), L"holds a null character"},
        {std::string(simphone::kMaxTextFileBytes + 1, '#'), L"is larger than"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(suite_testing::WriteFileBytes(path, c.bytes));
        Phone phone;
        std::wstring error;
        EXPECT_FALSE(LoadPhone(path, phone, error));
        EXPECT_NE(error.find(c.reason), std::wstring::npos) << std::string(error.begin(), error.end());
    }
    std::wstring error;
    Phone phone;
    EXPECT_FALSE(LoadPhone(folder.Path() + L"\\missing.phone", phone, error));
    EXPECT_NE(error.find(L"cannot open"), std::wstring::npos);
}

TEST(PhoneFileTest, WhatIsSavedReadsBackTheSame) {
    agent_testing::ScratchFolder folder(L"PhoneFile");
    Phone original;
    std::wstring error;
    ASSERT_TRUE(LoadPhone(suite_testing::DemoDataFile(L"n970.phone"), original, error)) << error;
    // The name holds the field separator, the escape character and a line break, the three
    // characters that would break a record apart if they were saved as they are.
    original.contacts[0].name = L"Anna | \\ Berg\nsecond line";
    // The bundled file is unlocked, so the flag has to be changed to prove that it is saved at
    // all.
    original.privateLocked = true;
    const std::wstring first = folder.Path() + L"\\first.phone", second = folder.Path() + L"\\second.phone";
    ASSERT_TRUE(simphone::SavePhone(first, original, error)) << error;
    Phone again;
    ASSERT_TRUE(LoadPhone(first, again, error)) << error;
    EXPECT_EQ(again.contacts[0].name, original.contacts[0].name);
    EXPECT_TRUE(again.privateLocked);
    // Saving the reloaded phone and comparing both files line by line covers the record kinds that
    // are not compared field by field: a saved value that was read back differently gives a
    // differing line.
    ASSERT_TRUE(simphone::SavePhone(second, again, error)) << error;
    std::vector<std::wstring> a, b;
    ASSERT_TRUE(simphone::ReadUtf8Lines(first, a, error));
    ASSERT_TRUE(simphone::ReadUtf8Lines(second, b, error));
    EXPECT_EQ(a, b);
}

}  // namespace
