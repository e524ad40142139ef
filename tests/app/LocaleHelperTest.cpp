/*
 * Compares the date and time formats that CLocaleHelper returns with what GetLocaleInfoW reports
 * for the same locale id, then checks unknown ids and copying. The expected text is read at run
 * time, so the comparison follows the settings of the machine it runs on.
 */
#include <ROVezo/Helpers.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// What the platform itself gives for the item, with room to spare.
std::wstring PlatformItem(LCID lcid, LCTYPE item) {
    wchar_t buffer[256] = {};
    // A zero return means failure and becomes a marker text, so a failed query cannot be mistaken
    // for an item that is really empty.
    return GetLocaleInfoW(lcid, item, buffer, 256) ? std::wstring(buffer) : std::wstring(L"<unknown>");
}

TEST(CLocaleHelperTest, FormatsAreThePlatformsPicturesOfTheLocale) {
    for (LCID lcid : {LCID(0x0409), LCID(0x0407), LCID(0x0411), LCID(LOCALE_USER_DEFAULT)}) {
        SCOPED_TRACE(testing::Message() << std::hex << lcid);
        CLocaleHelper helper;
        helper.SetLocale(lcid);
        EXPECT_EQ(helper.GetLocale(), lcid);
        EXPECT_EQ(std::wstring(helper.GetShortDateFormat()), PlatformItem(lcid, LOCALE_SSHORTDATE));
        EXPECT_EQ(std::wstring(helper.GetTimeFormatW()), PlatformItem(lcid, LOCALE_STIMEFORMAT));
    }
    // Fixed texts back up the loop above, which would also pass if both sides asked for the same
    // wrong item.
    CLocaleHelper english;
    english.SetLocale(0x0409);
    EXPECT_EQ(std::wstring(english.GetShortDateFormat()), L"M/d/yyyy");
    EXPECT_EQ(std::wstring(english.GetTimeFormatW()), L"h:mm:ss tt");
}

TEST(CLocaleHelperTest, ALocaleThePlatformDoesNotKnowGivesEmptyTexts) {
    for (LCID lcid : {LCID(0x7FFF), LCID(0x12345678), LCID(0xFFFFFFFF)}) {
        SCOPED_TRACE(testing::Message() << std::hex << lcid);
        // Proves first that the platform rejects the id, so the empty texts below have that cause.
        ASSERT_EQ(PlatformItem(lcid, LOCALE_SSHORTDATE), L"<unknown>");
        CLocaleHelper helper;
        helper.SetLocale(lcid);
        EXPECT_TRUE(helper.GetShortDateFormat().IsEmpty());
        EXPECT_TRUE(helper.GetTimeFormatW().IsEmpty());
    }
}

TEST(CLocaleHelperTest, StartsWithTheUsersLocaleAndCopiesIt) {
    CLocaleHelper first;
    EXPECT_EQ(first.GetLocale(), static_cast<unsigned long>(LOCALE_USER_DEFAULT));
    first.SetLocale(0x0407);
    CLocaleHelper second;
    second = first;
    EXPECT_EQ(second.GetLocale(), 0x0407u);
    EXPECT_EQ(first.GetLocale(), 0x0407u);
    CLocaleHelper third(second);
    CLocaleHelper& alias = third;
    third = alias;
    EXPECT_EQ(third.GetLocale(), 0x0407u);
    // Changing the source after the copy shows that the two objects do not share their locale id.
    first.SetLocale(0x0409);
    EXPECT_EQ(second.GetLocale(), 0x0407u);
}

}  // namespace
