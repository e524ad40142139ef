// The settings store below the "CurrentPhone" key: sections, numbers, texts, deletions
// and entries of any type and size.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PhoneProbe.h"
#include "PhoneRegistry.h"

namespace {

using namespace phone_test;

// Gives the path of a section's own key, so that the tests can look into the registry directly
// instead of trusting what the store says about itself.
std::wstring SectionKey(const wchar_t* section) { return CurrentPhoneKey() + L"\\" + section; }

TEST(SettingsStoreTest, ReadingCreatesTheEmptySectionAndGivesTheDefault) {
    CCurrentPhone& phone = CurrentPhone();
    // With the whole tree gone, a section found afterwards can only have been created by the reads
    // of this test.
    DeleteKeyTree(HKEY_CURRENT_USER, CurrentPhoneKey());
    EXPECT_EQ(phone.GetProfileIntW(L"Fresh", L"Count", -5), -5);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, SectionKey(L"Fresh")));
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, SectionKey(L"Fresh")).empty());
    EXPECT_EQ(phone.GetProfileStringW(L"Other", L"Name", L"none"), L"none");
    // A null default counts as the empty text. The call before it left no entry behind, so the
    // default is still what comes back.
    EXPECT_EQ(phone.GetProfileStringW(L"Other", L"Name", nullptr), L"");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, SectionKey(L"Other")));
}

TEST(SettingsStoreTest, NumbersAndTextsComeBackAsStored) {
    CCurrentPhone& phone = CurrentPhone();
    // The negative numbers and INT_MIN have the top bit set and must keep their sign through an
    // entry of four bytes. The default 12345 is none of the stored numbers, so a read that falls
    // back to it cannot pass.
    for (int n : {0, 7, -1, INT_MIN, INT_MAX}) {
        ASSERT_TRUE(phone.SetProfileInt(L"Numbers", L"N", n));
        EXPECT_EQ(phone.GetProfileIntW(L"Numbers", L"N", 12345), n);
    }
    auto number = ReadValue(HKEY_CURRENT_USER, SectionKey(L"Numbers"), L"N");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(number->data.size(), 4u);

    // With its null this text takes 5001 * 2 = 10002 bytes, so a read that is limited to a small
    // fixed buffer would fail here.
    const std::wstring longText(5000, L'x');
    for (const std::wstring& text : {std::wstring(L"C:\\Backup"), std::wstring(L" padded "), longText}) {
        ASSERT_TRUE(phone.SetProfileString(L"Texts", L"T", text.c_str()));
        EXPECT_EQ(phone.GetProfileStringW(L"Texts", L"T", L"default"), text.c_str());
    }
    // The empty text is an entry of its null alone, and reads as empty, not as the default.
    ASSERT_TRUE(phone.SetProfileString(L"Texts", L"Empty", L""));
    auto empty = ReadValue(HKEY_CURRENT_USER, SectionKey(L"Texts"), L"Empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(empty->data.size(), 2u);
    EXPECT_EQ(phone.GetProfileStringW(L"Texts", L"Empty", L"default"), L"");
}

struct StoredEntry {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    // Up to four bytes are taken as a little-endian number whatever the type, with missing high
    // bytes as 0: {'N', 0, '9'} gives 0x39004E and no data gives 0. Longer data gives the default.
    int asNumber;           // with the default 99
    // The data is read as UTF-16 up to its first null or its end, and an odd last byte is dropped.
    // An existing entry without a whole character therefore gives the empty text, not the default.
    const wchar_t* asText;  // with the default "dflt"
};

TEST(SettingsStoreTest, EntriesOfAnyTypeReadAsNumberAndText) {
    const StoredEntry entries[] = {
        {"short text as number", REG_SZ, {'A', 0, 0, 0}, 0x41, L"A"},
        {"longer text as number", REG_SZ, {'A', 0, 'B', 0, 0, 0}, 99, L"AB"},
        {"number as text", REG_DWORD, {'A', 0, 'B', 0}, 0x00420041, L"AB"},
        {"number with a null first", REG_DWORD, {0, 0, 'B', 0}, 0x00420000, L""},
        {"empty data", REG_BINARY, {}, 0, L""},
        {"one byte", REG_BINARY, {0x7F}, 0x7F, L""},
        {"odd byte count", REG_BINARY, {'N', 0, '9'}, 0x39004E, L"N"},
        {"eight bytes", REG_QWORD, {'Q', 0, 'W', 0, 'X', 0, 'Y', 0}, 99, L"QWXY"},
        {"list of texts", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}, 99, L"a"},
    };
    CCurrentPhone& phone = CurrentPhone();
    for (const StoredEntry& e : entries) {
        SCOPED_TRACE(e.what);
        // The cases share one entry name, so each write has to replace the type and the size as
        // well as the bytes.
        ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, SectionKey(L"Typed"), L"E", e.type, e.data.data(),
                               static_cast<DWORD>(e.data.size())));
        EXPECT_EQ(phone.GetProfileIntW(L"Typed", L"E", 99), e.asNumber);
        EXPECT_EQ(phone.GetProfileStringW(L"Typed", L"E", L"dflt"), e.asText);
    }
}

TEST(SettingsStoreTest, NullValueDeletesTheEntryAndNullEntryTheSection) {
    CCurrentPhone& phone = CurrentPhone();
    ASSERT_TRUE(phone.SetProfileString(L"Gone", L"A", L"1"));
    ASSERT_TRUE(phone.SetProfileInt(L"Gone", L"B", 2));
    EXPECT_TRUE(phone.SetProfileString(L"Gone", L"A", nullptr));
    EXPECT_EQ(phone.GetProfileStringW(L"Gone", L"A", L"default"), L"default");
    EXPECT_FALSE(phone.SetProfileString(L"Gone", L"A", nullptr));  // already missing
    // Deleting A leaves its neighbour B alone, which also means that the section still has an
    // entry when it is deleted next.
    EXPECT_EQ(phone.GetProfileIntW(L"Gone", L"B", 0), 2);

    EXPECT_TRUE(phone.SetProfileString(L"Gone", nullptr, nullptr));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SectionKey(L"Gone")));
    // Deleting a section that is already gone fails, here with a text in place of the null value.
    EXPECT_FALSE(phone.SetProfileString(L"Gone", nullptr, L"ignored"));

    // A section with a subkey of its own stays.
    ASSERT_TRUE(phone.SetProfileInt(L"Parent\\Child", L"C", 3));
    // The backslash nests Child below Parent, so Parent has no entries of its own here and the
    // subkey alone keeps it from being deleted.
    EXPECT_FALSE(phone.SetProfileString(L"Parent", nullptr, nullptr));
    EXPECT_EQ(phone.GetProfileIntW(L"Parent\\Child", L"C", 0), 3);
}

TEST(SettingsStoreTest, NoSectionNameTouchesNothingOfThePhoneKey) {
    CCurrentPhone& phone = CurrentPhone();
    // Online and Model are also names of the connection's own values, directly in the phone key.
    // If a missing section name led to that key, the calls below would overwrite or delete them.
    ASSERT_TRUE(ConnectModel(L"N970"));
    const std::vector<std::wstring> before = ValueNames(HKEY_CURRENT_USER, CurrentPhoneKey());
    // The cast gives both list elements the same type; a bare nullptr beside the literal would not
    // compile.
    for (const wchar_t* section : {static_cast<const wchar_t*>(nullptr), L""}) {
        EXPECT_FALSE(phone.SetProfileInt(section, L"Online", 0));
        EXPECT_FALSE(phone.SetProfileString(section, L"Model", L"X"));
        EXPECT_FALSE(phone.SetProfileString(section, L"Model", nullptr));
        EXPECT_FALSE(phone.SetProfileString(section, nullptr, nullptr));
        EXPECT_EQ(phone.GetProfileIntW(section, L"Online", -1), -1);
        EXPECT_EQ(phone.GetProfileStringW(section, L"Model", L"default"), L"default");
    }
    // This compares names only. A changed text under an unchanged name would show in the model
    // checked at the end.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, CurrentPhoneKey()), before);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, CurrentPhoneKey()));
    EXPECT_EQ(phone.GetModel(), L"N970");
}

TEST(SettingsStoreTest, SettingsStayWhenThePhoneChanges) {
    CCurrentPhone& phone = CurrentPhone();
    ASSERT_TRUE(ConnectModel(L"N970"));
    ASSERT_TRUE(phone.SetProfileInt(L"Sync", L"Last", 41));
    ASSERT_TRUE(phone.SetProfileString(L"Sync", L"Folder", L"D:\\phone"));
    // Connecting a second model replaces the phone's values, while the sections lie in subkeys
    // beside them and must keep their entries.
    ASSERT_TRUE(ConnectModel(L"K13"));
    EXPECT_EQ(phone.GetProfileIntW(L"Sync", L"Last", 0), 41);
    EXPECT_EQ(phone.GetProfileStringW(L"Sync", L"Folder", L""), L"D:\\phone");
}

}  // namespace
