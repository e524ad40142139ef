#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include "Described.h"
#include "RestrictRegistry.h"
#include "core/Handle.h"

namespace {

using namespace restrict_tests;
using P = CRestrictPhonebook;

TEST(CRestrictPhonebookTest, EveryMemoryOtherThanThePhonesIsTheSimCard) {
    struct Case {
        int storage;
        const wchar_t* token;
        const wchar_t* other;
    } cases[] = {
        {MOBILE_ME, L"ME", L"SM"}, {MOBILE_SM, L"SM", L"ME"}, {MOBILE_ALL, L"SM", L"ME"},
        {3, L"SM", L"ME"},         {-1, L"SM", L"ME"},        {0x7FFFFFFF, L"SM", L"ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "memory " << c.storage);
        const auto memory = static_cast<MobileStorage>(c.storage);
        const auto described = Phonebook(memory, c.token);
        const std::wstring otherKey = RestrictKey(std::wstring(L"Phonebook\\") + c.other);
        DeleteKeyTree(HKEY_CURRENT_USER, RestrictKey(L"Phonebook"));
        WriteNumber(HKEY_CURRENT_USER, otherKey, L"Length Number", 99);

        const P stored = described.Marked(3000);
        P(stored).Store(memory);
        for (const auto& m : described.members)
            EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, described.key, m.valueName) ==
                        Dword(static_cast<DWORD>(stored.*m.member)));
        P loaded;
        EXPECT_TRUE(loaded.Load(memory));
        described.ExpectMembers(loaded, stored);

        // The other memory's key is neither written nor read.
        EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, otherKey), std::vector<std::wstring>{L"Length Number"});
        EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, otherKey, L"Length Number") == Dword(99));
    }
}

TEST(CRestrictPhonebookTest, AMissingKeyIsNotTakenFromTheOtherMemory) {
    const auto sim = Phonebook(MOBILE_SM, L"SM");
    sim.Marked(4000).Store(MOBILE_ME);
    const P before = sim.Marked(1000);
    P phonebook = before;
    EXPECT_FALSE(phonebook.Load(MOBILE_SM));
    sim.ExpectMembers(phonebook, before);
}

// Any value whose data fits in 4 bytes is a number, whatever its type; shorter data is
// zero-extended. Longer data fails and leaves the number as it was.
TEST(CRestrictPhonebookTest, GetRegistryTakesAnyDataThatFitsInFourBytes) {
    const std::wstring key = RestrictKey(L"Phonebook\\SM");
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        bool read;
        int value;
    } cases[] = {
        {"a REG_DWORD", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, true, 0x12345678},
        {"a negative REG_DWORD", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, true, -1},
        {"three bytes", REG_BINARY, {0x01, 0x02, 0x03}, true, 0x030201},
        {"two bytes", REG_BINARY, {0x34, 0x12}, true, 0x1234},
        {"one byte", REG_BINARY, {0x7F}, true, 127},
        {"one high byte, not sign-extended", REG_BINARY, {0xFF}, true, 255},
        {"no data", REG_BINARY, {}, true, 0},
        {"a one-character text", REG_SZ, {'7', 0, 0, 0}, true, 0x37},
        {"an empty text", REG_SZ, {0, 0}, true, 0},
        {"a longer text", REG_SZ, {'4', 0, '0', 0, 0, 0}, false, 0},
        {"a REG_QWORD", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false, 0},
        {"five bytes", REG_BINARY, {1, 2, 3, 4, 5}, false, 0},
    };
    WriteNumber(HKEY_CURRENT_USER, key, L"Length Number", 0);
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    rovezo::UniqueKey owner(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteValue(HKEY_CURRENT_USER, key, L"Length Number", c.type, c.data);
        int value = -12345;
        EXPECT_EQ(P().GetRegistry(h, L"Length Number", value), c.read);
        EXPECT_EQ(value, c.read ? c.value : -12345);
    }
    int value = 5;
    EXPECT_FALSE(P().GetRegistry(h, L"no such value", value));
    EXPECT_EQ(value, 5);
}

TEST(CRestrictPhonebookTest, ATextWhereANumberBelongsEndsTheLoadThere) {
    const auto sim = Phonebook(MOBILE_SM, L"SM");
    const P registry = sim.Marked(2000);
    const P before = sim.Marked(1000);
    for (const std::wstring& name : sim.readingOrder)
        WriteNumber(HKEY_CURRENT_USER, sim.key, name.c_str(), static_cast<DWORD>(registry.*sim.ByName(name)));
    WriteValue(HKEY_CURRENT_USER, sim.key, L"Length Name", REG_BINARY, {0x2A});
    WriteText(HKEY_CURRENT_USER, sim.key, L"Support Email", L"yes");

    P phonebook = before;
    EXPECT_FALSE(phonebook.Load(MOBILE_SM));
    EXPECT_EQ(phonebook.m_nLengthName, 42);
    EXPECT_EQ(phonebook.m_nSupportExtension, registry.m_nSupportExtension);
    EXPECT_EQ(phonebook.m_nSupportEmail, before.m_nSupportEmail);
    EXPECT_EQ(phonebook.m_nMaxItem, before.m_nMaxItem);
}

TEST(CRestrictPhonebookTest, StoreOverwritesWhatTheKeyHolds) {
    const auto phone = Phonebook(MOBILE_ME, L"ME");
    phone.Marked(10).Store(MOBILE_ME);
    P().Store(MOBILE_ME);
    P loaded = phone.Marked(10);
    EXPECT_TRUE(loaded.Load(MOBILE_ME));
    phone.ExpectMembers(loaded, P());
}

}  // namespace
