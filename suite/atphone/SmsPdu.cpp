#include "SmsPdu.h"

#include "GsmAlphabet.h"
#include "HexText.h"
#include "CivilDate.h"

#include <cwchar>

namespace atphone {

namespace {

constexpr unsigned char kTypeInternational = 0x91, kTypeUnknown = 0x81, kTypeAlphanumeric = 0xD0;
constexpr unsigned char kDcsGsm = 0x00, kDcsUcs2 = 0x08;
constexpr unsigned char kDeliver = 0x04;  // no more messages waiting
constexpr unsigned char kSubmit = 0x01;   // no validity period
constexpr size_t kMaxSeptets = 160, kMaxOctets = 140;

bool IsDialChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'*' || c == L'#'; }

// Semi-octets, low nibble first, F filling the last octet.
std::string BcdDigits(const std::wstring& digits) {
    std::string octets;
    auto nibble = [](wchar_t c) { return c == L'*' ? 0xA : c == L'#' ? 0xB : c - L'0'; };
    for (size_t i = 0; i < digits.size(); i += 2) {
        int low = nibble(digits[i]), high = i + 1 < digits.size() ? nibble(digits[i + 1]) : 0xF;
        octets += static_cast<char>((high << 4) | low);
    }
    return octets;
}

bool EncodeAddress(const std::wstring& number, std::string& rOctets) {
    std::wstring digits = DiallingDigits(number);
    const bool international = !digits.empty() && digits[0] == L'+';
    if (international) digits.erase(0, 1);
    bool dialable = !digits.empty() && digits.size() <= 20;
    for (wchar_t c : digits) dialable = dialable && IsDialChar(c);
    if (dialable) {
        rOctets = std::string(1, static_cast<char>(digits.size())) +
                  static_cast<char>(international ? kTypeInternational : kTypeUnknown) + BcdDigits(digits);
        return true;
    }
    std::string septets;
    if (number.empty() || !ToGsmSeptets(number, septets) || septets.size() > 11) return false;
    std::string packed = PackSeptets(septets);
    rOctets = std::string(1, static_cast<char>((septets.size() * 7 + 3) / 4)) + static_cast<char>(kTypeAlphanumeric) +
              packed;
    return true;
}

class Reader {
public:
    explicit Reader(const std::string& octets) : m_octets(octets) {}
    bool Take(size_t n, std::string& rPart) {
        if (m_pos + n > m_octets.size()) return false;
        rPart = m_octets.substr(m_pos, n);
        m_pos += n;
        return true;
    }
    bool Byte(unsigned char& rValue) {
        std::string part;
        if (!Take(1, part)) return false;
        rValue = static_cast<unsigned char>(part[0]);
        return true;
    }
    std::string Rest() const { return m_octets.substr(m_pos); }

private:
    const std::string& m_octets;
    size_t m_pos = 0;
};

bool DecodeAddress(Reader& reader, std::wstring& rNumber, std::string& rWhy) {
    unsigned char length = 0, type = 0;
    std::string value;
    rWhy = "the address is cut short or longer than 20 digits";
    if (!reader.Byte(length) || !reader.Byte(type) || length > 20 || !reader.Take((length + 1) / 2, value))
        return false;
    if ((type & 0x70) == 0x50) {
        std::string septets;
        rWhy = "the alphanumeric address is not text of the GSM alphabet";
        return UnpackSeptets(value, length * 4 / 7, septets) && FromGsmSeptets(septets, rNumber);
    }
    static const wchar_t kNibbles[] = L"0123456789*#abc";
    std::wstring digits = (type & 0x70) == 0x10 ? L"+" : L"";
    for (size_t i = 0; i < length; ++i) {
        const int nibble = (static_cast<unsigned char>(value[i / 2]) >> (i % 2 ? 4 : 0)) & 0xF;
        rWhy = "the address has a filler inside its digits";
        if (nibble == 0xF) return false;
        digits += kNibbles[nibble];
    }
    rNumber = digits;
    return true;
}

bool IsBcd(unsigned char octet) { return (octet & 0xF) <= 9 && (octet >> 4) <= 9; }
int SwappedBcd(unsigned char octet) { return (octet & 0xF) * 10 + (octet >> 4); }
char SwapBcd(int value) { return static_cast<char>(((value % 10) << 4) | (value / 10 % 10)); }

// The centre's time stamp: year, month, day, hour, minute, second, zone. A message
// without a date carries 2000-01-01 00:00.
std::string EncodeTimeStamp(double date) {
    const phonemodel::CivilDate t = date == 0 ? phonemodel::CivilDate{2000, 1, 1, 0, 0} : phonemodel::ToCivilDate(date);
    return {SwapBcd(t.year % 100), SwapBcd(t.month), SwapBcd(t.day), SwapBcd(t.hour),
            SwapBcd(t.minute),     SwapBcd(0),       SwapBcd(0)};
}

// The zone (the last octet) is not read: the dates of the suite are the phone's own time.
bool DecodeTimeStamp(Reader& reader, double& rDate, std::string& rWhy) {
    std::string octets;
    rWhy = "a time stamp is cut short or not a date";
    if (!reader.Take(7, octets)) return false;
    for (int i = 0; i < 6; ++i)
        if (!IsBcd(static_cast<unsigned char>(octets[i]))) return false;
    auto field = [&](int i) { return SwappedBcd(static_cast<unsigned char>(octets[i])); };
    return field(5) < 60 &&
           phonemodel::FromCivilDate({FullYear(field(0)), field(1), field(2), field(3), field(4)}, rDate);
}

enum class Alphabet { Gsm, Data, Ucs2 };

// The data coding scheme's alphabet, group by group; reserved codings are the GSM
// alphabet, as receivers are to take them. False for compressed text.
bool AlphabetOf(unsigned char dcs, Alphabet& rAlphabet) {
    static const Alphabet kGeneral[] = {Alphabet::Gsm, Alphabet::Data, Alphabet::Ucs2, Alphabet::Gsm};
    switch (dcs >> 4) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:  // general data coding
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:  // the same, marked for deletion once read
        rAlphabet = kGeneral[(dcs >> 2) & 0x03];
        return (dcs & 0x20) == 0;
    case 0xE: rAlphabet = Alphabet::Ucs2; return true;  // message waiting, stored, UCS2
    case 0xF: rAlphabet = dcs & 0x04 ? Alphabet::Data : Alphabet::Gsm; return true;
    default: rAlphabet = Alphabet::Gsm; return true;  // reserved groups; message waiting, GSM
    }
}

// TP-UDL and TP-UD, which ends the PDU; a header is skipped. The length counts septets
// in the GSM alphabet and octets otherwise.
bool DecodeUserData(Reader& reader, unsigned char dcs, bool hasHeader, std::wstring& rText, std::string& rWhy) {
    Alphabet alphabet;
    rWhy = "the text is compressed";
    if (!AlphabetOf(dcs, alphabet)) return false;
    rWhy = "the user data is 8-bit data, not text";
    if (alphabet == Alphabet::Data) return false;
    const bool gsm = alphabet == Alphabet::Gsm;
    unsigned char udl = 0;
    rWhy = "the user data is cut short or longer than its length says";
    if (!reader.Byte(udl)) return false;
    const std::string userData = reader.Rest();
    if (gsm ? udl > kMaxSeptets || userData.size() != (udl * 7u + 7) / 8 : udl > kMaxOctets || userData.size() != udl)
        return false;
    const size_t header = hasHeader && !userData.empty() ? static_cast<unsigned char>(userData[0]) + 1u : 0;
    const size_t headerUnits = gsm ? (header * 8 + 6) / 7 : header;  // a septet header ends on a septet
    rWhy = "the user data header runs past the user data";
    if (hasHeader && (udl == 0 || headerUnits > udl)) return false;
    if (!gsm) {
        rWhy = "the text is not UTF-16";
        return FromUcs2Octets(userData.substr(header), rText);
    }
    std::string septets;
    rWhy = "the text is not of the GSM alphabet";
    return UnpackSeptets(userData, udl, septets) && FromGsmSeptets(septets.substr(headerUnits), rText);
}

}  // namespace

std::wstring DiallingDigits(const std::wstring& number) {
    std::wstring digits;
    for (wchar_t c : number)
        if (std::wcschr(L" -()./", c) == nullptr) digits += c;
    return digits;
}

bool FitsOneSms(const std::wstring& text) {
    std::string septets;
    return ToGsmSeptets(text, septets) ? septets.size() <= kMaxSeptets : text.size() * 2 <= kMaxOctets;
}

bool EncodeSmsPdu(const SmsMessage& message, std::string& rHex, int& rTpduLength) {
    std::string address;
    if (!FitsOneSms(message.text) || !EncodeAddress(message.number, address)) return false;
    const bool received = IsReceived(message.status);
    std::string tpdu(1, static_cast<char>(received ? kDeliver : kSubmit));
    if (!received) tpdu += '\0';  // message reference: the phone sets it
    tpdu += address;
    std::string septets, userData;
    const bool gsm = ToGsmSeptets(message.text, septets);
    tpdu += '\0';  // protocol identifier
    tpdu += static_cast<char>(gsm ? kDcsGsm : kDcsUcs2);
    if (received) tpdu += EncodeTimeStamp(message.date);
    tpdu += static_cast<char>(gsm ? septets.size() : message.text.size() * 2);
    tpdu += gsm ? PackSeptets(septets) : ToUcs2Octets(message.text);
    rHex = "00" + ToHex(tpdu);
    rTpduLength = static_cast<int>(tpdu.size());
    return true;
}

bool DecodeSmsPdu(const std::string& hex, DecodedPdu& rPdu, std::string& rWhy) {
    std::string octets, skip;
    rWhy = "the PDU is not hexadecimal";
    if (!FromHex(hex, octets)) return false;
    Reader reader(octets);
    unsigned char scaLength = 0, first = 0, reference = 0, pid = 0, dcs = 0;
    rWhy = "the PDU is cut short";
    if (!reader.Byte(scaLength) || !reader.Take(scaLength, skip) || !reader.Byte(first)) return false;
    DecodedPdu pdu;
    const bool hasHeader = (first & 0x40) != 0;
    switch (first & 0x03) {
    case 0: pdu.kind = PduKind::Deliver; break;
    case 1: pdu.kind = PduKind::Submit; break;
    case 2: pdu.kind = PduKind::StatusReport; break;
    default: rWhy = "the PDU is of a reserved message type"; return false;
    }
    if (pdu.kind != PduKind::Deliver && !reader.Byte(reference)) return false;
    if (pdu.kind == PduKind::StatusReport) {
        // TP-MR, TP-RA, TP-SCTS, TP-DT, TP-ST, then optional parameters the report does not need.
        unsigned char status = 0;
        SmsStatusReport& r = pdu.report;
        r.reference = reference;
        if (!DecodeAddress(reader, r.recipient, rWhy) || !DecodeTimeStamp(reader, r.sent, rWhy) ||
            !DecodeTimeStamp(reader, r.discharged, rWhy))
            return false;
        rWhy = "the status report is cut short";
        if (!reader.Byte(status)) return false;
        r.status = status;
        rPdu = pdu;
        return true;
    }
    SmsMessage& m = pdu.message;
    m.status = pdu.kind == PduKind::Deliver ? SmsStatus::ReceivedUnread : SmsStatus::StoredUnsent;
    if (!DecodeAddress(reader, m.number, rWhy)) return false;
    rWhy = "the PDU is cut short";
    if (!reader.Byte(pid) || !reader.Byte(dcs)) return false;
    if (pdu.kind == PduKind::Deliver && !DecodeTimeStamp(reader, m.date, rWhy)) return false;
    const int validity = (first >> 3) & 0x03;  // none, enhanced, relative, absolute
    if (pdu.kind == PduKind::Submit && validity != 0 && !reader.Take(validity == 2 ? 1 : 7, skip)) return false;
    if (!DecodeUserData(reader, dcs, hasHeader, m.text, rWhy)) return false;
    rPdu = pdu;
    return true;
}

}  // namespace atphone
