// The codings of the AT command sets: GSM septets and their packing, UCS2 hex, the
// parameters of a response line and SMS PDUs, on published examples and round trips.
#include "AtParameters.h"
#include "GsmAlphabet.h"
#include "HexText.h"
#include "SmsPdu.h"
#include "SmsTextMode.h"
#include "DateText.h"

#include <gtest/gtest.h>

namespace {

using namespace atphone;

double Date(const wchar_t* text) {
    double d = 0;
    phonemodel::ParseDateText(text, d);
    return d;
}

TEST(GsmAlphabet, PacksTheTextbookExample) {
    std::string septets;
    ASSERT_TRUE(ToGsmSeptets(L"hellohello", septets));
    EXPECT_EQ("E8329BFD4697D9EC37", ToHex(PackSeptets(septets)));
    std::string back;
    ASSERT_TRUE(UnpackSeptets(PackSeptets(septets), septets.size(), back));
    EXPECT_EQ(L"hellohello", FromGsmSeptets(back));
}

TEST(GsmAlphabet, ExtensionCharactersTakeTwoSeptetsAndOthersHaveNoPlace) {
    std::string septets;
    ASSERT_TRUE(ToGsmSeptets(L"{10\u20AC}@", septets));
    EXPECT_EQ(std::string("\x1B\x28"
                          "10"
                          "\x1B\x65"
                          "\x1B\x29",
                          8) +
                  '\0',
              septets);
    EXPECT_EQ(L"{10\u20AC}@", FromGsmSeptets(septets));
    EXPECT_FALSE(ToGsmSeptets(L"\u0141ukasz", septets));  // Ł
    EXPECT_FALSE(UnpackSeptets("\x01", 2, septets));
}

TEST(HexText, Ucs2RoundTripAndDamagedHex) {
    EXPECT_EQ("00410141", ToUcs2Hex(L"A\u0141"));
    std::wstring text;
    ASSERT_TRUE(FromUcs2Hex("00410141", text));
    EXPECT_EQ(L"A\u0141", text);
    for (const char* bad : {"004", "00G1", "004101"}) EXPECT_FALSE(FromUcs2Hex(bad, text)) << bad;
}

TEST(AtParameters, SplitsQuotedTextsNumbersAndLists) {
    std::vector<AtParameter> p;
    ASSERT_TRUE(SplitAtParameters("1,\"+49 30, 12\",145,,\"\",(1-250)", p));
    ASSERT_EQ(6u, p.size());
    EXPECT_EQ("+49 30, 12", p[1].text);
    EXPECT_TRUE(p[1].quoted);
    EXPECT_TRUE(p[3].empty());
    EXPECT_FALSE(p[4].empty());
    EXPECT_EQ("(1-250)", p[5].text);
    int n = 0;
    EXPECT_TRUE(ParseAtNumber(p[2], n));
    EXPECT_EQ(145, n);
    EXPECT_FALSE(ParseAtNumber(p[1], n));
    EXPECT_FALSE(SplitAtParameters("1,\"open", p));
}

TEST(SmsPdu, DecodesThePublishedDeliverExample) {
    SmsMessage m;
    ASSERT_TRUE(DecodeSmsPdu("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37", m));
    EXPECT_EQ(L"27838890001", m.number);
    EXPECT_EQ(L"hellohello", m.text);
    EXPECT_EQ(L"1999-03-29 15:16", phonemodel::FormatDateText(m.date));
    EXPECT_TRUE(IsReceived(m.status));
}

TEST(SmsPdu, RoundTripsEveryKindOfMessage) {
    const SmsMessage cases[] = {
        {SmsStatus::ReceivedUnread, L"+49301234567", Date(L"2026-12-21 18:02"), L"See you at eight?"},
        {SmsStatus::ReceivedRead, L"+48221234567", Date(L"2026-11-02 07:30"), L"Dzie\u0144 dobry"},
        {SmsStatus::StoredUnsent, L"4940765", 0, L"Tickets {2} at 10\u20AC"},
        {SmsStatus::StoredSent, L"Bank", 0, L""},
        {SmsStatus::StoredSent, L"+4930", 0, std::wstring(160, L'x')},
        {SmsStatus::StoredSent, L"+4930", 0, std::wstring(70, L'\u0416')},
    };
    for (const SmsMessage& c : cases) {
        std::string hex;
        int length = 0;
        ASSERT_TRUE(EncodeSmsPdu(c, hex, length)) << hex;
        EXPECT_EQ(static_cast<int>(hex.size() / 2 - 1), length);
        SmsMessage back;
        back.status = c.status;
        ASSERT_TRUE(DecodeSmsPdu(hex, back)) << hex;
        EXPECT_EQ(c.number, back.number);
        EXPECT_EQ(c.text, back.text);
        EXPECT_EQ(c.date, back.date);
        EXPECT_EQ(c.status, back.status);
    }
}

TEST(SmsPdu, RefusesWhatOneMessageCannotCarryAndDamagedPdus) {
    std::string hex;
    int length = 0;
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"+4930", 0, std::wstring(161, L'x')}, hex, length));
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"+4930", 0, std::wstring(71, L'\u0416')}, hex, length));
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"", 0, L"hi"}, hex, length));
    ASSERT_TRUE(EncodeSmsPdu({SmsStatus::ReceivedRead, L"+4930", Date(L"2026-01-02 03:04"), L"hello"}, hex, length));
    SmsMessage m;
    for (size_t cut = 2; cut < hex.size(); cut += 2) EXPECT_FALSE(DecodeSmsPdu(hex.substr(0, cut), m)) << cut;
    EXPECT_FALSE(DecodeSmsPdu("zz", m));
}

TEST(SmsTextMode, TimeStampsAndStatusNames) {
    EXPECT_EQ("26/12/21,18:02:00+00", FormatTimeStamp(Date(L"2026-12-21 18:02")));
    double d = 0;
    ASSERT_TRUE(ParseTimeStamp("26/12/21,18:02:00+04", d));
    EXPECT_EQ(Date(L"2026-12-21 18:02"), d);
    EXPECT_FALSE(ParseTimeStamp("26/13/21,18:02:00+00", d));
    SmsStatus s;
    ASSERT_TRUE(StatusFromName("STO SENT", s));
    EXPECT_EQ(SmsStatus::StoredSent, s);
    EXPECT_FALSE(StatusFromName("SENT", s));
}

}  // namespace
