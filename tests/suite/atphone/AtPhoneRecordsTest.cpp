// The AT client's reading of what phones answer, over recorded conversations written
// from the standards' forms and from what phones are documented to send: every field by
// its place in the standard, every record on its own, and nothing that is not text taken
// as text.
#include "AtPhone.h"
#include "support/ReplayLink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace atphone;
using phone_testing::ReplayLink;

// The start of a phone that offers UCS2 and PDU mode, or only the GSM alphabet and text mode.
const char* const kStartUcs2Pdu = R"(
    > AT
    < OK
    > ATE0
    < OK
    > AT+CMEE=1
    < OK
    > AT+CSCS=?
    < +CSCS: ("GSM","UCS2")
    < OK
    > AT+CSCS="UCS2"
    < OK
    > AT+CMGF=?
    < +CMGF: (0,1)
    < OK
    > AT+CMGF=0
    < OK
)";
const char* const kStartGsmText = R"(
    > AT
    < OK
    > ATE0
    < OK
    > AT+CMEE=1
    < OK
    > AT+CSCS=?
    < +CSCS: ("GSM")
    < OK
    > AT+CSCS="GSM"
    < OK
    > AT+CMGF=?
    < +CMGF: (1)
    < OK
    > AT+CMGF=1
    < OK
)";

struct Replayed {
    Replayed(const char* start, const std::string& rest)
        : link(start + rest), channel(link, {3000, 0}), phone(channel) {
        started = phone.Start();
    }
    ReplayLink link;
    AtChannel channel;
    AtPhone phone;
    bool started = false;
};

std::vector<std::wstring> Rows(const PhonebookRead& read) {
    std::vector<std::wstring> rows;
    for (const auto& e : read.entries) rows.push_back(std::to_wstring(e.index) + L"|" + e.name + L"|" + e.number);
    return rows;
}

std::vector<int> Indexes(const std::vector<UnreadableRecord>& records) {
    std::vector<int> indexes;
    for (const auto& r : records) indexes.push_back(r.index);
    return indexes;
}

TEST(AtPhoneRecords, ReadsPhonebookEntriesByTheStandardsFields) {
    Replayed r(kStartUcs2Pdu, R"(
        > AT+CPBS="ME";+CPBR=?
        < +CPBR: (1-250),40,18
        < OK
        > AT+CPBR=1,250
        # fields after the text: hidden, group, a second number and its type
        < +CPBR: 1,"+4930123",145,"0041006E006E0061",0,"","",129
        # the number as UCS2 hex, as some phones send it
        < +CPBR: 2,"002B00340039003300300031",145,"004A006F006E00610073"
        # a time stamp after the text; the international type without its "+"
        < +CPBR: 3,"4930555",145,"00420065006E",2010/05/06,12:30:00
        # half a surrogate pair: no text, and the only record lost
        < +CPBR: 4,"0301",129,"D83D0041"
        # digits that are no UCS2 hex of a dialling string
        < +CPBR: 5,"0301",129,"0042"
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    PhonebookRead read;
    ASSERT_TRUE(r.phone.ReadPhonebook("ME", read)) << r.phone.Failure().Describe();
    EXPECT_EQ((std::vector<std::wstring>{L"1|Anna|+4930123", L"2|Jonas|+49301", L"3|Ben|+4930555", L"5|B|0301"}),
              Rows(read));
    EXPECT_EQ(std::vector<int>{4}, Indexes(read.unreadable));
    EXPECT_EQ("", r.link.Problems());
}

TEST(AtPhoneRecords, TheGsmAlphabetsHighBytesAreNoTextAndALineFeedInAQuotedFieldIsText) {
    Replayed r(kStartGsmText, R"(
        > AT+CPBS="SM";+CPBR=?
        < +CPBR: (1-50),20,14
        < OK
        > AT+CPBR=1,50
        < +CPBR: 1,"0301",129,"Ann\xE1"
        << \r\n+CPBR: 2,"0302",129,"Anna\nBerg"\r\n
        < +CPBR: 3,"0303",129,"Ben"
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    PhonebookRead read;
    ASSERT_TRUE(r.phone.ReadPhonebook("SM", read)) << r.phone.Failure().Describe();
    EXPECT_EQ((std::vector<std::wstring>{L"2|Anna\nBerg|0302", L"3|Ben|0303"}), Rows(read));
    EXPECT_EQ(std::vector<int>{1}, Indexes(read.unreadable));
}

TEST(AtPhoneRecords, OneUnreadableMessageCostsOnlyItselfAndStatusReportsAreDecoded) {
    Replayed r(kStartUcs2Pdu, R"(
        > AT+CPMS=?
        < +CPMS: ("ME","SM"),("ME","SM"),("ME","SM")
        < OK
        > AT+CPMS="ME","ME"
        < +CPMS: 5,100,5,100,5,100
        < OK
        > AT+CMGL=4
        < +CMGL: 1,1,,28
        < 07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37
        < +CMGL: 2,1,,21
        < 00062A04919421622112812000006221128130000000
        # a stray quote at the end of the PDU
        < +CMGL: 3,1,,28
        < 07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"
        # shorter than its head says
        < +CMGL: 4,1,,30
        < 07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37
        # 8-bit data (data coding 0xF5) is no text
        < +CMGL: 5,1,,21
        < 07917283010010F5040BC87238880900F100F59930925161958002E832
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    MessagesRead read;
    ASSERT_TRUE(r.phone.ReadMessages("ME", read)) << r.phone.Failure().Describe();
    ASSERT_EQ(1u, read.messages.size());
    EXPECT_EQ(1, read.messages[0].index);
    EXPECT_EQ(L"hellohello", read.messages[0].message.text);
    EXPECT_EQ(SmsStatus::ReceivedRead, read.messages[0].message.status);
    ASSERT_EQ(1u, read.reports.size());
    EXPECT_EQ(2, read.reports[0].index);
    EXPECT_EQ(42, read.reports[0].report.reference);
    EXPECT_EQ(L"+4912", read.reports[0].report.recipient);
    EXPECT_EQ((std::vector<int>{3, 4, 5}), Indexes(read.unreadable));
    EXPECT_EQ("", r.link.Problems());
}

TEST(AtPhoneRecords, TextModeKeepsTextsOverSeveralLinesAndDatesWithoutAnAlphaField) {
    Replayed r(kStartGsmText, R"(
        > AT+CPMS=?
        < +CPMS: ("ME","SM"),("ME","SM"),("ME","SM")
        < OK
        > AT+CPMS="ME","ME"
        < +CPMS: 3,100,3,100,3,100
        < OK
        > AT+CMGL="ALL"
        < +CMGL: 1,"REC READ","+4930123","","26/12/21,18:02:00+04"
        < See you
        < at eight?
        < +CMGL: 2,"REC UNREAD","+4930124","26/12/21,18:05:00+00"
        < hi
        < +CMGL: 3,"REC READ",6,42,"+4912",145,"26/12/21,18:02:00+00","26/12/21,18:03:00+00",0
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    MessagesRead read;
    ASSERT_TRUE(r.phone.ReadMessages("ME", read)) << r.phone.Failure().Describe();
    ASSERT_EQ(2u, read.messages.size());
    EXPECT_EQ(L"See you\nat eight?", read.messages[0].message.text);
    EXPECT_NE(0, read.messages[0].message.date);
    EXPECT_EQ(L"hi", read.messages[1].message.text);
    EXPECT_EQ(SmsStatus::ReceivedUnread, read.messages[1].message.status);
    EXPECT_NEAR(read.messages[0].message.date + 3.0 / (24 * 60), read.messages[1].message.date, 1e-6);
    ASSERT_EQ(1u, read.reports.size());
    EXPECT_EQ(3, read.reports[0].index);
    EXPECT_EQ(0, read.reports[0].report.status);
    EXPECT_TRUE(read.unreadable.empty());
}

TEST(AtPhoneRecords, APhoneThatKeepsMessagesOnlyOnItsSimIsLoaded) {
    Replayed r(kStartUcs2Pdu, R"(
        > AT+CPMS=?
        < +CPMS: ("SM"),("SM"),("SM")
        < OK
        > AT+CPMS="SM","SM"
        < +CPMS: 1,20,1,20,1,20
        < OK
        > AT+CMGL=4
        < +CMGL: 1,1,,28
        < 07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    MessagesRead me, sm;
    ASSERT_TRUE(r.phone.ReadMessages("ME", me)) << r.phone.Failure().Describe();
    EXPECT_TRUE(me.messages.empty());
    ASSERT_TRUE(r.phone.ReadMessages("SM", sm)) << r.phone.Failure().Describe();
    EXPECT_EQ(1u, sm.messages.size());
    int index = 0;
    EXPECT_FALSE(r.phone.WriteMessage("ME", {SmsStatus::StoredUnsent, L"+4930", 0, L"hi"}, index));
    EXPECT_EQ("", r.link.Problems());
}

TEST(AtPhoneRecords, IdentityIsTextTrimmedWhateverBytesThePhoneSends) {
    Replayed r(kStartUcs2Pdu, R"(
        > AT+CGMI
        < +CGMI: "DREXLIN"
        < OK
        > AT+CGMM
        << \r\n  N9\x0070 \xE9  \r\n
        < OK
        > AT+CGSN
        < 0033003500360039
        < OK)");
    ASSERT_TRUE(r.started) << r.phone.Failure().Describe();
    PhoneIdentity id;
    ASSERT_TRUE(r.phone.Identify(id)) << r.phone.Failure().Describe();
    EXPECT_EQ(L"DREXLIN", id.maker);
    EXPECT_EQ(L"N9 70 \u00E9", id.model);
    EXPECT_EQ(L"3569", id.serial);
}

}  // namespace
