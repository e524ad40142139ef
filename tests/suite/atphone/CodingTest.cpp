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
    std::wstring text;
    ASSERT_TRUE(FromGsmSeptets(back, text));
    EXPECT_EQ(L"hellohello", text);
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
    std::wstring text;
    ASSERT_TRUE(FromGsmSeptets(septets, text));
    EXPECT_EQ(L"{10\u20AC}@", text);
    EXPECT_FALSE(ToGsmSeptets(L"\u0141ukasz", septets));  // Ł
    EXPECT_FALSE(UnpackSeptets("\x01", 2, septets));
}

// Bytes of the GSM character set as a phone sends them in a string parameter.
TEST(GsmAlphabet, ReadsOnlyWhatTheAlphabetDefines) {
    const struct {
        std::string septets;
        const wchar_t* text;  // nullptr: not text of the alphabet
    } cases[] = {
        {"Anna", L"Anna"},
        {std::string("\x00\x1E\x7F", 3), L"@\u00DF\u00E0"},
        {"\x1B\x41", L"A"},  // an extension code the table lacks: the default character
        {"\x1B\x1B"
         "b",
         L" b"},               // the escape to a further table reads as a blank
        {"Ann\xE1", nullptr},  // 0xE1 masked to 7 bits would be "Anna"
        {"\x80", nullptr},
        {"\x1B\xA8", nullptr},  // 0xA8 masked would be "{"
        {"end\x1B", nullptr},   // an escape with nothing to extend
    };
    for (const auto& c : cases) {
        std::wstring text = L"before";
        const bool read = FromGsmSeptets(c.septets, text);
        EXPECT_EQ(c.text != nullptr, read) << ToHex(c.septets);
        EXPECT_EQ(c.text ? c.text : L"before", text) << ToHex(c.septets);
    }
}

TEST(HexText, Ucs2RoundTripAndDamagedHex) {
    EXPECT_EQ("00410141", ToUcs2Hex(L"A\u0141"));
    std::wstring text;
    ASSERT_TRUE(FromUcs2Hex("00410141", text));
    EXPECT_EQ(L"A\u0141", text);
    // An odd digit, a character that is no hex digit, and six digits, which are one and a half
    // characters of four digits each.
    for (const char* bad : {"004", "00G1", "004101"}) EXPECT_FALSE(FromUcs2Hex(bad, text)) << bad;
}

// Phones send UTF-16 as "UCS2": a pair is one character, a half of one is no text.
TEST(HexText, SurrogatesComeInPairsAndNoTextHoldsANul) {
    std::wstring text;
    ASSERT_TRUE(FromUcs2Hex("0041D83DDE00", text));
    EXPECT_EQ(std::wstring(L"A\xD83D\xDE00"), text);
    for (const char* bad : {"D83D0041", "0041D83D", "DE000041", "0041DE00D83D", "00410000"}) {
        text = L"before";
        EXPECT_FALSE(FromUcs2Hex(bad, text)) << bad;
        EXPECT_EQ(L"before", text) << bad;
    }
}

TEST(AtParameters, SplitsQuotedTextsNumbersAndLists) {
    std::vector<AtParameter> p;
    // The comma inside the quotes does not split, so the line has six parameters.
    ASSERT_TRUE(SplitAtParameters("1,\"+49 30, 12\",145,,\"\",(1-250)", p));
    ASSERT_EQ(6u, p.size());
    EXPECT_EQ("+49 30, 12", p[1].text);
    EXPECT_TRUE(p[1].quoted);
    // A parameter left out and an empty quoted text differ: only the first is empty(), though
    // neither has any characters.
    EXPECT_TRUE(p[3].empty());
    EXPECT_FALSE(p[4].empty());
    EXPECT_EQ("(1-250)", p[5].text);
    int n = 0;
    EXPECT_TRUE(ParseAtNumber(p[2], n));
    EXPECT_EQ(145, n);
    EXPECT_FALSE(ParseAtNumber(p[1], n));
    EXPECT_FALSE(SplitAtParameters("1,\"open", p));
}

// The PDU's message, or an empty text with the reason when it is not one.
SmsMessage Decoded(const std::string& hex, std::string* pWhy = nullptr) {
    DecodedPdu pdu;
    std::string why;
    const bool ok = DecodeSmsPdu(hex, pdu, why) && pdu.kind != PduKind::StatusReport;
    if (pWhy) *pWhy = ok ? "" : why;
    return ok ? pdu.message : SmsMessage{};
}

bool Decodes(const std::string& hex) {
    std::string why;
    Decoded(hex, &why);
    return why.empty();
}

TEST(SmsPdu, DecodesThePublishedDeliverExample) {
    const SmsMessage m = Decoded("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37");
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
        std::string why;
        const SmsMessage back = Decoded(hex, &why);
        ASSERT_EQ("", why) << hex;
        EXPECT_EQ(c.number, back.number);
        EXPECT_EQ(c.text, back.text);
        EXPECT_EQ(c.date, back.date);
        EXPECT_EQ(IsReceived(c.status), IsReceived(back.status));
    }
}

TEST(SmsPdu, RefusesWhatOneMessageCannotCarryAndDamagedPdus) {
    std::string hex;
    int length = 0;
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"+4930", 0, std::wstring(161, L'x')}, hex, length));
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"+4930", 0, std::wstring(71, L'\u0416')}, hex, length));
    EXPECT_FALSE(EncodeSmsPdu({SmsStatus::StoredSent, L"", 0, L"hi"}, hex, length));
    ASSERT_TRUE(EncodeSmsPdu({SmsStatus::ReceivedRead, L"+4930", Date(L"2026-01-02 03:04"), L"hello"}, hex, length));
    for (size_t cut = 2; cut < hex.size(); cut += 2) EXPECT_FALSE(Decodes(hex.substr(0, cut))) << cut;
    EXPECT_FALSE(Decodes(hex + "00"));  // longer than its user data length says
    EXPECT_FALSE(Decodes(hex + "\""));  // a stray quote at the line's end
    EXPECT_FALSE(Decodes("zz"));
    EXPECT_FALSE(Decodes("0007" + hex.substr(4)));  // a reserved message type
}

// A DELIVER from +4912 at 2026-12-21 18:02 with the given coding, user data length and data.
std::string Deliver(const char* first, const char* dcs, const char* udl, const char* userData) {
    return std::string("00") + first + "0491942100" + dcs + "62211281200000" + udl + userData;
}

TEST(SmsPdu, FollowsEveryGroupOfTheDataCodingScheme) {
    const char* const kHello = "E8329BFD4697D9EC37";  // "hellohello", 10 septets
    const struct {
        const char* dcs;
        const char* udl;
        const char* userData;
        const wchar_t* text;  // nullptr: not read as text
    } cases[] = {
        {"00", "0A", kHello, L"hellohello"}, {"04", "02", "E832", nullptr},        // general: 8-bit data
        {"08", "02", "0041", L"A"},          {"0C", "0A", kHello, L"hellohello"},  // reserved alphabet
        {"11", "0A", kHello, L"hellohello"},                                       // with a message class
        {"24", "0A", kHello, nullptr},                                             // compressed
        {"44", "02", "E832", nullptr},                                             // marked for deletion: 8-bit data
        {"48", "02", "0041", L"A"},                                                // marked for deletion: UCS2
        {"80", "0A", kHello, L"hellohello"},                                       // reserved group
        {"C8", "0A", kHello, L"hellohello"},                                       // message waiting, discard
        {"D0", "0A", kHello, L"hellohello"},                                       // message waiting, store
        {"E8", "02", "0041", L"A"},                                                // message waiting, store, UCS2
        {"F1", "0A", kHello, L"hellohello"},                                       // data coding, message class: 7-bit
        {"F5", "02", "E832", nullptr},  // data coding, message class: 8-bit data
    };
    for (const auto& c : cases) {
        std::string why;
        const SmsMessage m = Decoded(Deliver("04", c.dcs, c.udl, c.userData), &why);
        EXPECT_EQ(c.text != nullptr, why.empty()) << c.dcs << ": " << why;
        EXPECT_EQ(c.text ? c.text : L"", m.text) << c.dcs;
    }
}

TEST(SmsPdu, SkipsAUserDataHeaderAndRefusesOneLongerThanTheData) {
    // A concatenation header (6 octets, 7 septets with the fill bit), then "hi".
    EXPECT_EQ(L"hi", Decoded(Deliver("44", "00", "09", "050003CC0201D069")).text);
    EXPECT_EQ(L"A", Decoded(Deliver("44", "08", "08", "050003CC02010041")).text);
    // Headers that claim more than the 10 septets or 2 octets there are.
    for (const std::string& hex : {Deliver("44", "00", "0A", "0A329BFD4697D9EC37"), Deliver("44", "00", "00", ""),
                                   Deliver("44", "08", "02", "0241")}) {
        std::string why;
        EXPECT_EQ(L"", Decoded(hex, &why).text) << hex;
        EXPECT_NE("", why) << hex;
    }
}

TEST(SmsPdu, DecodesAStatusReport) {
    // Message 42 to +4912, sent 18:02, delivered 18:03.
    DecodedPdu pdu;
    std::string why;
    ASSERT_TRUE(DecodeSmsPdu("00062A04919421622112812000006221128130000000", pdu, why)) << why;
    EXPECT_EQ(PduKind::StatusReport, pdu.kind);
    EXPECT_EQ(42, pdu.report.reference);
    EXPECT_EQ(L"+4912", pdu.report.recipient);
    EXPECT_EQ(Date(L"2026-12-21 18:02"), pdu.report.sent);
    EXPECT_EQ(Date(L"2026-12-21 18:03"), pdu.report.discharged);
    EXPECT_EQ(0, pdu.report.status);
    // With the optional parameters after the status, and cut short before it.
    EXPECT_TRUE(DecodeSmsPdu("00062A0491942162211281200000622112813000004603000000", pdu, why)) << why;
    EXPECT_EQ(0x46, pdu.report.status);
    EXPECT_FALSE(DecodeSmsPdu("00062A049194216221128120000062211281300000", pdu, why));
}

TEST(SmsTextMode, TimeStampsAndStatusNames) {
    EXPECT_EQ("26/12/21,18:02:00+00", FormatTimeStamp(Date(L"2026-12-21 18:02")));
    double d = 0;
    ASSERT_TRUE(ParseTimeStamp("26/12/21,18:02:00+04", d));
    // The zone, here +04, is not applied: the local time comes back as written.
    EXPECT_EQ(Date(L"2026-12-21 18:02"), d);
    EXPECT_FALSE(ParseTimeStamp("26/13/21,18:02:00+00", d));
    SmsStatus s;
    ASSERT_TRUE(StatusFromName("STO SENT", s));
    EXPECT_EQ(SmsStatus::StoredSent, s);
    EXPECT_FALSE(StatusFromName("SENT", s));
}

}  // namespace
