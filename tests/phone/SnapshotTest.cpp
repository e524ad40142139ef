// The snapshot as the connection manager's values read: buffer limits, the maker
// prefix, numbers of any type and size, and missing values.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NoticeWindow.h"
#include "PhoneProbe.h"
#include "PhoneRegistry.h"
#include "support/Wait.h"

namespace {

using namespace phone_test;

// One registry value as raw bytes, so that a case can combine a type with data that does not fit
// it.
struct Value {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// Stores the terminating null too: 63 characters become 64 * 2 = 128 bytes. The type can be
// changed without touching the bytes.
Value Text(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    const BYTE* p = reinterpret_cast<const BYTE*>(text.c_str());
    return {name, type, std::vector<BYTE>(p, p + (text.size() + 1) * sizeof(wchar_t))};
}
// Exactly the characters given, without a terminating null.
Value Chars(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
    return {name, type, std::vector<BYTE>(p, p + text.size() * sizeof(wchar_t))};
}
// Stores the number in the machine's byte order, low byte first.
Value Number(const wchar_t* name, DWORD n) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&n);
    return {name, REG_DWORD, std::vector<BYTE>(p, p + 4)};
}
Value Bytes(const wchar_t* name, std::vector<BYTE> data, DWORD type = REG_BINARY) { return {name, type, data}; }

// Starts from a default reading and changes only what a case names, so each expectation also says
// that the other fields stay at their defaults.
Reading With(std::function<void(Reading&)> change) {
    Reading r;
    change(r);
    return r;
}

struct SnapshotCase {
    const char* what;
    std::vector<Value> values;
    Reading expected;
};

// The longest texts that fit together with their null: the model has room for 64 characters, the
// serial, device and MTP model for 128. One character more, and the value reads as empty instead
// of being cut.
const std::wstring k63(63, L'A');
const std::wstring k127(127, L'B');

// Each case lists the values of an otherwise empty key and the reading they must give. Numbers use
// up to four bytes whatever their type, and longer data reads as 0. The port then keeps its low 8
// bits: 300 is 0x12C, which leaves 0x2C = 44, and 256 leaves 0. The four bytes of "A\x1" make
// 0x00010041, which leaves 0x41, the letter A.
std::vector<SnapshotCase> Cases() {
    return {
        {"empty key", {}, Reading{}},
        {"maker prefix in mixed case with blanks", {Text(L"Model", L"Drexlin N970 ")}, With([](Reading& r) {
             // The prefix is matched without regard to case, and the blanks around the rest go as
             // well: "Drexlin N970 " leaves "N970".
             r.model = L"N970";
         })},
        {"maker prefix without separator", {Text(L"Model", L"DREXLINN970")}, With([](Reading& r) {
             // No blank is needed after the prefix, so the model may follow it directly.
             r.model = L"N970";
         })},
        {"shorter prefix stays", {Text(L"Model", L"DREX N970")}, With([](Reading& r) { r.model = L"DREX N970"; })},
        {"prefix only at the start", {Text(L"Model", L"N970 DREXLIN")}, With([](Reading& r) {
             r.model = L"N970 DREXLIN";
         })},
        {"prefix alone", {Text(L"Model", L"drexlin")}, Reading{}},
        {"blanks on both sides", {Text(L"Model", L"  N970  ")}, With([](Reading& r) { r.model = L"N970"; })},
        {"tabs and line ends", {Text(L"Model", L"\tN970\r\n")}, With([](Reading& r) { r.model = L"N970"; })},
        {"model of 63 characters", {Text(L"Model", k63)}, With([](Reading& r) { r.model = k63; })},
        {"model of 64 characters", {Text(L"Model", k63 + L"A")}, Reading{}},
        {"prefix inside the 63", {Text(L"Model", L"DREXLIN" + std::wstring(56, L'C'))}, With([](Reading& r) {
             // The prefix has 7 characters and 7 + 56 = 63, so the stored text just fits the
             // buffer, and 56 characters remain once the prefix is removed.
             r.model = std::wstring(56, L'C');
         })},
        {"texts of 127 characters",
         {Text(L"SN", k127), Text(L"Device", k127), Text(L"MTPModel", k127)},
         With([](Reading& r) { r.sn = r.device = r.mtpModel = k127; })},
        {"texts of 128 characters",
         {Text(L"SN", k127 + L"B"), Text(L"Device", k127 + L"B"), Text(L"MTPModel", k127 + L"B")},
         Reading{}},
        {"serial and device stay as written",
         {Text(L"SN", L" DREXLIN 1 "), Text(L"Device", L"\tCOM3 ")},
         With([](Reading& r) {
             // Neither blanks nor the prefix are removed from these two, unlike from the model
             // names.
             r.sn = L" DREXLIN 1 ";
             r.device = L"\tCOM3 ";
         })},
        {"MTP model loses the prefix", {Text(L"MTPModel", L"drexLIN  W83 ")}, With([](Reading& r) {
             r.mtpModel = L"W83";
         })},
        {"text ends at its first null", {Bytes(L"Model", {'N', 0, '9', 0, 0, 0, 'X', 0}, REG_SZ)}, With([](Reading& r) {
             // The X after the null lies within the data but no longer belongs to the text.
             r.model = L"N9";
         })},
        {"text without a null ends with its data", {Chars(L"Model", L"N970", REG_BINARY)}, With([](Reading& r) {
             r.model = L"N970";
         })},
        {"64 characters without a null fill the buffer", {Chars(L"Model", k63 + L"A")}, With([](Reading& r) {
             // Without a null the 64 characters take exactly 128 bytes and are read in full. The
             // same text with its null takes 130 bytes and reads as empty.
             r.model = k63 + L"A";
         })},
        {"odd byte count drops the half character", {Bytes(L"Model", {'N', 0, '9'})}, With([](Reading& r) {
             // Three bytes hold one whole character and half of another.
             r.model = L"N";
         })},
        {"empty data", {Bytes(L"Model", {}), Bytes(L"SN", {}, REG_SZ)}, Reading{}},
        {"list of texts reads its first",
         {Bytes(L"Model", {'K', 0, '1', 0, '3', 0, 0, 0, 'X', 0, 0, 0}, REG_MULTI_SZ)},
         With([](Reading& r) { r.model = L"K13"; })},
        {"huge binary value",
         {Bytes(L"Model", std::vector<BYTE>(1 << 20, 'x')), Bytes(L"Port", std::vector<BYTE>(1 << 16, 1))},
         Reading{}},
        {"online 2 is connected", {Number(L"Online", 2), Number(L"MTPOnline", 0x80000000)}, With([](Reading& r) {
             // Any number but 0 counts as connected, even 0x80000000, which has only its top bit
             // set and would be negative as a signed number.
             r.online = r.mtpOnline = true;
         })},
        {"online 0 is not", {Number(L"Online", 0), Number(L"MTPOnline", 0)}, Reading{}},
        {"port keeps its low 8 bits", {Number(L"Port", 300)}, With([](Reading& r) { r.port = 44; })},
        {"port 256 is 0", {Number(L"Port", 256)}, Reading{}},
        {"port 0xFFFFFFFF is 255", {Number(L"Port", 0xFFFFFFFF)}, With([](Reading& r) { r.port = 255; })},
        {"number of 8 bytes reads as 0",
         {Bytes(L"Online", {1, 0, 0, 0, 0, 0, 0, 0}, REG_QWORD), Bytes(L"Port", {7, 0, 0, 0, 0, 0, 0, 0}, REG_QWORD)},
         Reading{}},
        {"number of 1 byte fills the low byte", {Bytes(L"Online", {1}), Bytes(L"Port", {9})}, With([](Reading& r) {
             // The three missing bytes count as 0, so a single byte 1 reads as the number 1.
             r.online = true;
             r.port = 9;
         })},
        {"number stored as text takes its bytes", {Text(L"Port", L"1"), Text(L"Online", L"")}, With([](Reading& r) {
             // The text "1" with its null is the bytes 0x31, 0, 0, 0, so the port becomes 0x31 =
             // 49, not 1. The empty text is two zero bytes, so Online reads as 0.
             r.port = '1';
         })},
        {"number stored as 4 bytes of text", {Chars(L"Port", L"A\x1")}, With([](Reading& r) { r.port = 'A'; })},
        {"value names are not case-sensitive", {Text(L"model", L"N970"), Number(L"ONLINE", 1)}, With([](Reading& r) {
             r.model = L"N970";
             r.online = true;
         })},
    };
}

// The tests share one process-wide phone object and one registry key. Values are cleared after
// each test so that none of them reach the next.
class SnapshotReadingTest : public ::testing::Test {
protected:
    // Makes sure that the object exists and its key has been created before a test writes values.
    void SetUp() override { CurrentPhone(); }
    void TearDown() override { ClearCurrentPhoneValues(); }
};

TEST_F(SnapshotReadingTest, ValuesReadAsTheConnectionManagerLeftThem) {
    for (const SnapshotCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A case names only the values it needs, so anything left from the case before would
        // distort its reading.
        ClearCurrentPhoneValues();
        for (const Value& v : c.values)
            ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, CurrentPhoneKey(), v.name, v.type, v.data.data(),
                                   static_cast<DWORD>(v.data.size())));
        EXPECT_EQ(CollectNow(), c.expected);
    }
}

TEST_F(SnapshotReadingTest, SnapshotFollowsTheReadingAndInfoLeavesOutMtp) {
    ClearCurrentPhoneValues();
    // These values are written before ConnectModel, so that the checks right after it find them in
    // the snapshot.
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Model", L"Drexlin N970 ");
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Device", L"usb#1");
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"MTPModel", L"DREXLIN K13");
    WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"MTPOnline", 1);
    WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Port", 300);
    ASSERT_TRUE(ConnectModel(L"Drexlin N970 ", 2));
    CCurrentPhone& phone = CurrentPhone();
    EXPECT_TRUE(phone.IsOnline());
    EXPECT_EQ(phone.GetModel(), L"N970");
    EXPECT_TRUE(phone.IsMTPOnline());
    EXPECT_EQ(phone.GetMTPModel(), L"K13");

    // Starts as false, so that the later true can only come from the call.
    bool online = false;
    CurrentPhoneInfo info;
    phone.GetPhoneInfo(online, &info);
    EXPECT_TRUE(online);
    EXPECT_EQ(info.strModel, L"N970");
    EXPECT_EQ(info.strDevice, L"usb#1");
    EXPECT_EQ(info.nPort, 44);
    // The stored snapshot must equal a fresh reading of the key, MTP fields included.
    EXPECT_EQ(Snapshot(), CollectNow());

    // A null record sets only the flag.
    online = false;
    phone.GetPhoneInfo(online, nullptr);
    EXPECT_TRUE(online);

    // A copied record has its own texts: changing the original afterwards must not show in the
    // copy.
    CurrentPhoneInfo copy = info;
    info.strModel = L"changed";
    EXPECT_EQ(copy.strModel, L"N970");
}

TEST(SnapshotStartTest, FirstCallCreatesTheMissingKeyAndReadsNotConnected) {
    // Holds only in a process where CurrentPhone() has not been called yet and with no key left
    // from earlier runs, since the first call creates the key and later calls return the same
    // object.
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, CurrentPhoneKey()));
    CCurrentPhone& phone = CurrentPhone();
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, CurrentPhoneKey()));
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, CurrentPhoneKey()).empty());
    EXPECT_EQ(Snapshot(), Reading{});
    EXPECT_EQ(&CurrentPhone(), &phone);
    // Read and watched, never written.
    EXPECT_EQ(WatchedKeyRights(), static_cast<ACCESS_MASK>(KEY_QUERY_VALUE | KEY_NOTIFY));
}

TEST(SnapshotStartTest, FirstCallReadsWhatIsAlreadyThereAndSendsNothing) {
    // The values have to be in place before anything calls CurrentPhone(), because the first call
    // is what takes the reading under test.
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Model", L"DREXLIN H270");
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"SN", L"35-1");
    WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Online", 1);
    WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Port", 4);
    Reading expected;
    expected.online = true;
    expected.model = L"H270";
    expected.sn = L"35-1";
    expected.port = 4;
    EXPECT_EQ(Snapshot(), expected);
    // The capabilities were computed with the first reading.
    EXPECT_TRUE(CurrentPhone().IsVelmor25GModel());
    EXPECT_FALSE(CurrentPhone().SmsDraftsSaveNumber());

    // Nor does the monitor's own first reading of the same state send anything.
    NoticeWindow window;
    // The fence accounts for the single notice that arrives. Had the monitor's first reading sent
    // one too, there would be two.
    ASSERT_TRUE(Fence(window));
    ASSERT_EQ(window.Notices().size(), 1u);
    EXPECT_EQ(window.Notices()[0].carried.model, L"H270");
}

}  // namespace
