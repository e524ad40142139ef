// Model families and feature questions for model texts as the snapshot holds them.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PhoneProbe.h"
#include "PhoneRegistry.h"

namespace {

using namespace phone_test;

// One model text with the answers expected for it. Family names are found inside a longer text and
// case counts: "X N970 EU" is Velmor 3G like "N970", while "ng72" is not and falls to Trisk 2.5G.
struct FamilyCase {
    const wchar_t* model;
    // A text can belong to two families, as "K13 W83" does. In these rows Trisk 2.5G is what
    // remains when none of the other three holds, except for the empty text, which belongs to no
    // family.
    bool velmor25G, velmor3G, trisk3G, trisk25G;
    // Not tied to the family: "H27" has no MMS but "H270" has, and "H270 N320" has it although
    // "N320" alone has not.
    bool mms;
};

// clang-format off
const FamilyCase kFamilies[] = {
    // model            V2.5G  V3G    T3G    T2.5G  MMS
    {L"", false, false, false, false, true},
    {L"N970", false, true, false, false, true},
    {L"X N970 EU", false, true, false, false, true},
    {L"-N916G", false, true, false, false, true},
    {L"N916", false, false, false, true, true},
    {L"NG72", false, true, false, false, true},
    {L"ng72", false, false, false, true, true},
    {L"527LL", false, true, false, false, true},
    {L"314LB", false, true, false, false, true},
    {L"K13", true, false, false, false, false},
    {L"R18", true, false, false, false, false},
    {L"V317", true, false, false, false, false},
    {L"V31", false, false, false, true, true},
    {L"H27", true, false, false, false, false},
    {L"H270", true, false, false, false, true},
    {L"H2705", true, false, false, false, true},
    {L"W83", false, false, true, false, true},
    {L"N28", false, false, true, false, true},
    {L"N210j", false, false, true, false, false},
    {L"N320", false, false, true, false, false},
    {L"N930j", false, false, true, false, false},
    {L"L146j", false, false, false, true, false},
    {L"L638j", false, false, false, true, false},
    {L"l146j", false, false, false, true, true},
    {L"X100", false, false, false, true, true},
    {L"K13 W83", true, false, true, false, false},
    {L"N970 W83", false, true, true, false, true},
    {L"H270 N320", true, false, true, false, true},
};
// clang-format on

TEST(ModelFamilyTest, EveryTestAndMmsForEachModelText) {
    CCurrentPhone& phone = CurrentPhone();
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE("model '" + Narrow(c.model) + "'");
        ASSERT_TRUE(ConnectModel(c.model));
        // Checks that the snapshot holds the text unchanged, since a trimmed or altered model
        // would make the answers below belong to another row.
        ASSERT_EQ(phone.GetModel(), c.model);
        EXPECT_EQ(phone.IsVelmor25GModel(), c.velmor25G);
        EXPECT_EQ(phone.IsVelmor3GModel(), c.velmor3G);
        EXPECT_EQ(phone.IsTrisk3GModel(), c.trisk3G);
        EXPECT_EQ(phone.IsTrisk25GModel(), c.trisk25G);
        // The two folder questions have no columns of their own: the first must follow Trisk 2.5G,
        // the second Velmor 2.5G, in every row.
        EXPECT_EQ(phone.SupportMyFolderChild(), c.trisk25G);
        EXPECT_EQ(phone.SupportMoveToMyFolder(), c.velmor25G);
        EXPECT_EQ(phone.SupportMMS(), c.mms);
    }
}

// Feature questions that read the phone function key on every call.
struct FeatureCase {
    const wchar_t* model;
    bool phoneFuncKey;  // false: the key does not exist
    std::map<std::wstring, DWORD> phoneFunc;
    // NOMYFOLDER works in reverse, so for X100 a missing value or 0 means true and any other
    // number false; M26 has the folder even with NOMYFOLDER 1. SETTING must be present and not 0,
    // and 0x100 counts, so the whole number is tested and not just its low byte.
    bool myFolder, setting;
};

// clang-format off
const FeatureCase kFeatures[] = {
    {L"", true, {{L"SETTING", 1}}, false, true},
    {L"", false, {}, false, false},
    {L"M26", true, {{L"SETTING", 1}, {L"NOMYFOLDER", 1}}, true, false},
    {L"M97", true, {}, false, false},
    {L"M15", true, {}, false, false},
    {L"xM42x", true, {}, false, false},
    {L"N970", true, {{L"SETTING", 5}}, false, true},
    {L"N970", true, {{L"SETTING", 0}}, false, false},
    {L"W83", true, {{L"SETTING", 1}}, false, true},
    {L"W83", true, {}, false, false},
    {L"X100", true, {{L"NOMYFOLDER", 1}}, false, false},
    {L"X100", true, {{L"NOMYFOLDER", 0}}, true, false},
    {L"X100", true, {}, true, false},
    {L"X100", false, {}, true, false},
    {L"X100", true, {{L"NOMYFOLDER", 0xFFFFFFFF}, {L"SETTING", 0x100}}, false, true},
};
// clang-format on

TEST(FeatureSupportTest, MyFolderAndSettingFollowFamilyAndPhoneFunctionKey) {
    CCurrentPhone& phone = CurrentPhone();
    for (const FeatureCase& c : kFeatures) {
        // The row number identifies the case, because several rows share a model.
        SCOPED_TRACE(testing::Message() << "row " << (&c - kFeatures));
        // Connecting comes first because the collection creates a missing key. Done after the
        // deletion below, it would bring the key back and spoil the rows that need it absent.
        ASSERT_TRUE(ConnectModel(c.model));
        SetPhoneFunc(c.phoneFunc);
        if (!c.phoneFuncKey) DeleteKeyTree(HKEY_CURRENT_USER, PhoneFuncKey());
        EXPECT_EQ(phone.SupportMyFolder(), c.myFolder);
        EXPECT_EQ(phone.SupportSetting(), c.setting);
        // Reading never creates the key.
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, PhoneFuncKey()), c.phoneFuncKey);
    }
}

TEST(FeatureSupportTest, FlagsOfAnyTypeReadAsNumbers) {
    ASSERT_TRUE(ConnectModel(L"X100"));
    CCurrentPhone& phone = CurrentPhone();
    const wchar_t one[] = L"1";  // the bytes 31 00 00 00: not 0
    WriteValue(HKEY_CURRENT_USER, PhoneFuncKey(), L"NOMYFOLDER", REG_SZ, one, sizeof one);
    // A single byte is enough: values shorter than 4 bytes are read as numbers too.
    WriteValue(HKEY_CURRENT_USER, PhoneFuncKey(), L"SETTING", REG_BINARY, "\1", 1);
    EXPECT_FALSE(phone.SupportMyFolder());
    EXPECT_TRUE(phone.SupportSetting());
    // Longer than 4 bytes: unreadable, as if missing.
    const unsigned long long wide = 1;
    // Replaces both values under the same names, so the two answers must flip: an unreadable
    // NOMYFOLDER no longer forbids the folder, and an unreadable SETTING no longer allows the
    // setting.
    WriteValue(HKEY_CURRENT_USER, PhoneFuncKey(), L"NOMYFOLDER", REG_QWORD, &wide, sizeof wide);
    WriteValue(HKEY_CURRENT_USER, PhoneFuncKey(), L"SETTING", REG_QWORD, &wide, sizeof wide);
    EXPECT_TRUE(phone.SupportMyFolder());
    EXPECT_FALSE(phone.SupportSetting());
}

}  // namespace
