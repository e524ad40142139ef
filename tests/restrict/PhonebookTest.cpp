#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include "RestrictCases.h"

namespace {

using namespace restrict_tests;
using P = CRestrictPhonebook;

const std::vector<Member<P>> kMembers = {
    {&P::m_nLengthNumber, L"Length Number", 40},   {&P::m_nLengthEmail, L"Length Email", 50},
    {&P::m_nLengthName, L"Length Name", 20},       {&P::m_nLengthDetail, L"Length Detail", 50},
    {&P::m_nLengthAddress, L"Length Address", 0},  {&P::m_nLengthUrl, L"Length Url", 0},
    {&P::m_nLengthAnr, L"Length Anr", 0},          {&P::m_nSupportExtension, L"Support Extension", 0},
    {&P::m_nSupportEmail, L"Support Email", 0},    {&P::m_nUsedAnr, L"Used Anr", 0},
    {&P::m_nMaxAnr, L"Max Anr", 0},                {&P::m_nUsedEmail, L"Used Email", 0},
    {&P::m_nMaxEmail, L"Max Email", 0},            {&P::m_nMaxItem, L"Max Item", 0},
};

const std::vector<std::wstring> kReadingOrder = {
    L"Length Number", L"Length Email", L"Length Name",   L"Length Detail", L"Length Address",
    L"Length Url",    L"Length Anr",   L"Support Extension", L"Support Email", L"Max Anr",
    L"Used Anr",      L"Max Email",    L"Used Email",    L"Max Item",
};

ClassUnderTest<P> Phonebook(MobileStorage eStorage, const wchar_t* token) {
    return {kMembers, kReadingOrder, RestrictKey(std::wstring(L"Phonebook\\") + token),
            [eStorage](P& p) { return p.Load(eStorage); }, [eStorage](P& p) { p.Store(eStorage); }};
}

// Built when a test runs: the key names the test application's registry key.
ClassUnderTest<P> Sim() { return Phonebook(MOBILE_SM, L"SM"); }

TEST(CRestrictPhonebookTest, StartsAtTheModelNeutralDefaults) { ExpectDefaults(Sim()); }

TEST(CRestrictPhonebookTest, CopiesTakeEveryMember) { ExpectCopies(Sim()); }

TEST(CRestrictPhonebookTest, EachMemoryRoundTripsThroughItsOwnKey) {
    struct Case {
        int storage;
        const wchar_t* token;
        const wchar_t* other;
    } cases[] = {
        {MOBILE_ME, L"ME", L"SM"}, {MOBILE_SM, L"SM", L"ME"}, {MOBILE_ALL, L"SM", L"ME"},
        {3, L"SM", L"ME"},         {-1, L"SM", L"ME"},       {0x7FFFFFFF, L"SM", L"ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "memory " << c.storage);
        const auto memory = static_cast<MobileStorage>(c.storage);
        const std::wstring otherKey = RestrictKey(std::wstring(L"Phonebook\\") + c.other);
        DeleteKey(RestrictKey(L"Phonebook"));
        WriteDword(otherKey, L"Length Number", 99);

        ExpectRoundTrip(Phonebook(memory, c.token));

        // The other memory's key is neither written nor read.
        EXPECT_EQ(ValueNames(otherKey), std::vector<std::wstring>{L"Length Number"});
        EXPECT_TRUE(*ReadRaw(otherKey, L"Length Number") == Dword(99));
    }
}

TEST(CRestrictPhonebookTest, LoadStopsAtEachMissingValueInReadingOrder) {
    ExpectLoadStopsAtEachMissingValue(Phonebook(MOBILE_ME, L"ME"));
    ExpectLoadStopsAtEachMissingValue(Sim());
}

TEST(CRestrictPhonebookTest, AMissingKeyIsNotTakenFromTheOtherMemory) {
    ExpectMissingKeyChangesNothing(Sim());
    // A complete key of the phone's memory does not stand in for the SIM card's.
    Marked(Sim(), 4000).Store(MOBILE_ME);
    ExpectMissingKeyChangesNothing(Sim());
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
    HKEY h = nullptr;
    WriteDword(key, L"placeholder", 0);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(key, L"Length Number", c.type, c.data);
        CRestrictPhonebook phonebook;
        int value = -12345;
        EXPECT_EQ(phonebook.GetRegistry(h, L"Length Number", value), c.read);
        EXPECT_EQ(value, c.read ? c.value : -12345);
    }
    int value = 5;
    EXPECT_FALSE(CRestrictPhonebook().GetRegistry(h, L"no such value", value));
    EXPECT_EQ(value, 5);
    RegCloseKey(h);
}

TEST(CRestrictPhonebookTest, ATextWhereANumberBelongsEndsTheLoadThere) {
    const auto sim = Sim();
    const P registry = Marked(sim, 2000);
    const P before = Marked(sim, 1000);
    for (const std::wstring& name : kReadingOrder)
        WriteDword(sim.key, name.c_str(), static_cast<DWORD>(registry.*sim.ByName(name).member));
    WriteRaw(sim.key, L"Length Name", REG_BINARY, {0x2A});
    WriteText(sim.key, L"Support Email", L"yes");

    P phonebook = before;
    EXPECT_FALSE(phonebook.Load(MOBILE_SM));
    EXPECT_EQ(phonebook.m_nLengthName, 42);
    EXPECT_EQ(phonebook.m_nSupportExtension, registry.m_nSupportExtension);
    EXPECT_EQ(phonebook.m_nSupportEmail, before.m_nSupportEmail);
    EXPECT_EQ(phonebook.m_nMaxItem, before.m_nMaxItem);
}

TEST(CRestrictPhonebookTest, StoreCreatesTheKeyAndOverwritesWhatItHolds) {
    const auto sim = Sim();
    DeleteKey(RestrictKey(L"Phonebook"));
    Marked(sim, 10).Store(MOBILE_ME);
    P().Store(MOBILE_ME);
    P loaded = Marked(sim, 10);
    EXPECT_TRUE(loaded.Load(MOBILE_ME));
    ExpectMembers(sim, loaded, P());
    EXPECT_FALSE(KeyExists(sim.key));
}

}  // namespace
