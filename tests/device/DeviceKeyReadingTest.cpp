// Reading the device key into records: the value format, the buffer limits, the key
// created when missing. The monitor thread is stopped so that each reading is the test's.
#include <ROVezo/DeviceMonitor.h>
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "DeviceKey.h"
#include "DeviceWindow.h"
#include "MonitorAccess.h"

namespace device_testing {
namespace {

class DeviceKeyReadingTest : public testing::Test {
protected:
    void SetUp() override { MonitorAccess::Stop(); }
    DeviceKey key;
};

std::wstring Repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

// One registry value and the single device it must give, or nullopt when the reading must find
// none.
struct ValueCase {
    const char* what;
    std::wstring name;
    DWORD type;
    std::wstring data;  // written with its terminating null
    std::optional<Device> expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class DeviceValueTest : public DeviceKeyReadingTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(DeviceValueTest, OneValueGivesTheRecordOrNothing) {
    const ValueCase& c = GetParam();
    // Counted from the string's size and not up to its first null, so "M;S", a null and "X;Y" are
    // written whole: 8 characters with the last null, 16 bytes.
    const DWORD bytes = static_cast<DWORD>((c.data.size() + 1) * sizeof(wchar_t));
    key.SetRaw(c.name, c.type, c.data.c_str(), bytes);
    MonitorAccess::Read();
    std::vector<Device> devices = CurrentDevices();
    if (c.expected) {
        // Stops the test here when the list is empty, since the next line reads its first element.
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0], *c.expected);
    } else {
        EXPECT_TRUE(devices.empty());
    }
}

// 255 + 1 + 255 = 511 characters, and 512 with the null, at two bytes each.
const std::wstring k511 = Repeat(L'M', 255) + L";" + Repeat(L'S', 255);  // 1024 bytes with its null
// One character more makes 513 with the null, or 1026 bytes, the shortest text past the limit.
const std::wstring k512 = Repeat(L'M', 256) + L";" + Repeat(L'S', 255);

// Ports are read as leading digits and must lie in 0 to 255. Cut to 32 bits, 4294967299 would
// become 3 and -4294967295 would become 1, both valid ports, so these two cases show that the
// range is checked on the full number. In the data, runs of separators count as one and those at
// the ends are ignored, and exactly two fields must remain: ";;ModelA;;SN001;" passes, while
// "ModelA;" leaves one field and "ModelA;SN001;X" three.
INSTANTIATE_TEST_SUITE_P(
    Values, DeviceValueTest,
    testing::Values(
        ValueCase{"plain", L"3", REG_SZ, L"ModelA;SN001", Device{3, L"ModelA", L"SN001"}},
        ValueCase{"port 0", L"0", REG_SZ, L"M;S", Device{0, L"M", L"S"}},
        ValueCase{"port 255", L"255", REG_SZ, L"M;S", Device{255, L"M", L"S"}},
        ValueCase{"port 256", L"256", REG_SZ, L"M;S", std::nullopt},
        ValueCase{"port -1", L"-1", REG_SZ, L"M;S", std::nullopt},
        ValueCase{"no digits", L"abc", REG_SZ, L"M;S", Device{0, L"M", L"S"}},
        ValueCase{"digits then text", L"12abc", REG_SZ, L"M;S", Device{12, L"M", L"S"}},
        ValueCase{"blanks and sign", L"  +7", REG_SZ, L"M;S", Device{7, L"M", L"S"}},
        ValueCase{"2^32 + 3 does not wrap", L"4294967299", REG_SZ, L"M;S", std::nullopt},
        ValueCase{"-(2^32 - 1) does not wrap", L"-4294967295", REG_SZ, L"M;S", std::nullopt},
        ValueCase{"63-character name", Repeat(L'0', 62) + L"5", REG_SZ, L"M;S", Device{5, L"M", L"S"}},
        ValueCase{"64-character name ends the reading", Repeat(L'0', 63) + L"5", REG_SZ, L"M;S", std::nullopt},
        ValueCase{"separators around and between", L"1", REG_SZ, L";;ModelA;;SN001;", Device{1, L"ModelA", L"SN001"}},
        ValueCase{"model alone", L"1", REG_SZ, L"ModelA", std::nullopt},
        ValueCase{"empty serial number", L"1", REG_SZ, L"ModelA;", std::nullopt},
        ValueCase{"empty model", L"1", REG_SZ, L";SN001", std::nullopt},
        ValueCase{"third field", L"1", REG_SZ, L"ModelA;SN001;X", std::nullopt},
        ValueCase{"empty data", L"1", REG_SZ, L"", std::nullopt},
        ValueCase{"separators only", L"1", REG_SZ, L";;;", std::nullopt},
        ValueCase{"blanks are text", L"1", REG_SZ, L" ; ", Device{1, L" ", L" "}},
        ValueCase{"text ends at its first null", L"1", REG_SZ, std::wstring(L"M;S\0X;Y", 7), Device{1, L"M", L"S"}},
        ValueCase{"1024 bytes with the null", L"1", REG_SZ, k511, Device{1, Repeat(L'M', 255), Repeat(L'S', 255)}},
        ValueCase{"1026 bytes end the reading", L"1", REG_SZ, k512, std::nullopt},
        ValueCase{"REG_EXPAND_SZ", L"1", REG_EXPAND_SZ, L"M;S", std::nullopt},
        ValueCase{"REG_MULTI_SZ", L"1", REG_MULTI_SZ, L"M;S", std::nullopt},
        ValueCase{"REG_BINARY", L"1", REG_BINARY, L"M;S", std::nullopt}));

// Wine lists values by name and Windows in the order written: both give 1, 2, 3 here.
struct SequenceCase {
    const char* what;
    std::wstring secondName;
    DWORD secondType;
    std::wstring secondData;
    std::vector<Device> expected;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.what; }

class DeviceValueSequenceTest : public DeviceKeyReadingTest, public testing::WithParamInterface<SequenceCase> {};

// A single value cannot tell skipping from stopping, as both give no device. Here the odd value
// stands between two good ones: if the third device is listed, the reading went on past it, and if
// not, it ended there.
TEST_P(DeviceValueSequenceTest, ASkippedValueLetsTheReadingGoOnAValueTooLongEndsIt) {
    const SequenceCase& c = GetParam();
    key.Set(L"1", L"ModelA;SN1");
    key.SetRaw(c.secondName, c.secondType, c.secondData.c_str(),
               static_cast<DWORD>((c.secondData.size() + 1) * sizeof(wchar_t)));
    key.Set(L"3", L"ModelC;SN3");
    MonitorAccess::Read();
    EXPECT_EQ(CurrentDevices(), c.expected);
}

const std::vector<Device> kFirstAndThird{{1, L"ModelA", L"SN1"}, {3, L"ModelC", L"SN3"}};
const std::vector<Device> kFirstOnly{{1, L"ModelA", L"SN1"}};

// The second names all begin with 2, so that as text they fall between "1" and "3": "256" does,
// and so does the 64-character name, a 2 followed by 63 zeros. The first three cases spoil the
// type, the port and the data in turn, each leaving the other parts within the length limits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DeviceValueSequenceTest,
    testing::Values(SequenceCase{"REG_DWORD skipped", L"2", REG_DWORD, L"ab", kFirstAndThird},
                    SequenceCase{"bad port skipped", L"256", REG_SZ, L"Model2;SN2", kFirstAndThird},
                    SequenceCase{"bad data skipped", L"2", REG_SZ, L"Model2", kFirstAndThird},
                    SequenceCase{"long name ends", L"2" + Repeat(L'0', 63), REG_SZ, L"Model2;SN2", kFirstOnly},
                    SequenceCase{"long data ends", L"2", REG_SZ, k512, kFirstOnly}));

TEST_F(DeviceKeyReadingTest, EqualDevicesCollapseToTheFirstRead) {
    key.Set(L"1", L"ModelA;SN1");
    key.Set(L"2", L"ModelB;SN2");
    key.Set(L"3", L"ModelA;SN1");
    key.Set(L"4", L"modela;SN1");
    key.Set(L"5", L"ModelB;SN2");
    MonitorAccess::Read();
    // Value 3 repeats value 1 and value 5 repeats value 2, so both are dropped and the ports stay
    // 1 and 2. Value 4 differs from value 1 only in case, which makes it a device of its own.
    EXPECT_EQ(CurrentDevices(),
              (std::vector<Device>{{1, L"ModelA", L"SN1"}, {2, L"ModelB", L"SN2"}, {4, L"modela", L"SN1"}}));
}

TEST_F(DeviceKeyReadingTest, AMissingKeyIsCreatedByTheReadingAndYieldsNoDevices) {
    key.Set(L"1", L"ModelA;SN1");
    MonitorAccess::Read();
    // Shows that a device was known before the key went away, so that the empty list at the end is
    // the result of the second reading.
    ASSERT_EQ(CurrentDevices().size(), 1u);
    DeviceKey::Delete();
    ASSERT_FALSE(DeviceKey::Exists());
    MonitorAccess::Read();
    EXPECT_TRUE(DeviceKey::Exists());
    EXPECT_TRUE(CurrentDevices().empty());
}

// Uses no fixture, because a DeviceKey member would create the key that must be missing here. The
// reading is the one made by the call to DeviceMonitor itself, not one asked for through
// MonitorAccess.
TEST(DeviceKeyFirstReadingTest, TheFirstCallCreatesTheKeyAndReadsIt) {
    DeviceKey::Delete();
    ASSERT_FALSE(DeviceKey::Exists());
    DeviceMonitor();
    EXPECT_TRUE(DeviceKey::Exists());
    EXPECT_TRUE(CurrentDevices().empty());
}

struct EqualityCase {
    const wchar_t* model1;
    const wchar_t* sn1;
    unsigned int port1;
    const wchar_t* model2;
    const wchar_t* sn2;
    unsigned int port2;
    bool equal;
};

// The pair "AB", "CSN" and "ABC", "SN" joins to the same text, "ABCSN", so it would pass as equal
// if the two fields were compared as one string. The second case differs in the port alone and
// must still be equal.
TEST(CDeviceInfoTest, EqualByModelAndSerialNumberCaseSensitivelyWhateverThePort) {
    // clang-format off
    const EqualityCase cases[] = {
        {L"ABC", L"SN1", 1, L"ABC", L"SN1", 1, true},
        {L"ABC", L"SN1", 1, L"ABC", L"SN1", 2, true},
        {L"ABC", L"SN1", 1, L"abc", L"SN1", 1, false},
        {L"ABC", L"SN1", 1, L"ABC", L"sn1", 1, false},
        {L"AB", L"CSN", 1, L"ABC", L"SN", 1, false},
        {L"", L"", 0, L"", L"", 0, true},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EqualityCase& c = cases[i];
        CDeviceInfo* a = new CDeviceInfo;
        CDeviceInfo* b = new CDeviceInfo;
        a->m_strModel = c.model1, a->m_strSN = c.sn1, a->m_nPort = c.port1;
        b->m_strModel = c.model2, b->m_strSN = c.sn2, b->m_nPort = c.port2;
        // Both operators and both orders are checked, so that neither != nor a swapped comparison
        // can disagree with ==.
        EXPECT_EQ(*a == *b, c.equal) << "case " << i;
        EXPECT_EQ(*a != *b, !c.equal) << "case " << i;
        EXPECT_EQ(*b == *a, c.equal) << "case " << i;
        // A new record starts with one reference, and this gives it back; the records are not
        // deleted directly.
        a->InternalRelease();
        b->InternalRelease();
    }
}

TEST(CDeviceInfoTest, ANewRecordIsEmptyOnPortZeroAndHoldsOneReference) {
    CDeviceInfo* info = new CDeviceInfo;
    EXPECT_EQ(info->GetPort(), 0u);
    EXPECT_TRUE(info->GetModel().IsEmpty());
    EXPECT_TRUE(info->GetSN().IsEmpty());
    EXPECT_EQ(info->m_dwRef, 1);
    // The result is the number of references left, so 0 confirms that the record held just the
    // one.
    EXPECT_EQ(info->InternalRelease(), 0u);
}

}  // namespace
}  // namespace device_testing
