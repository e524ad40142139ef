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

bool DecodeAddress(Reader& reader, std::wstring& rNumber) {
    unsigned char length = 0, type = 0;
    std::string value;
    if (!reader.Byte(length) || !reader.Byte(type) || length > 20 || !reader.Take((length + 1) / 2, value))
        return false;
    if ((type & 0x70) == 0x50) {
        std::string septets;
        if (!UnpackSeptets(value, length * 4 / 7, septets)) return false;
        rNumber = FromGsmSeptets(septets);
        return true;
    }
    static const wchar_t kNibbles[] = L"0123456789*#abc";
    std::wstring digits = (type & 0x70) == 0x10 ? L"+" : L"";
    for (size_t i = 0; i < length; ++i) {
        int nibble = (static_cast<unsigned char>(value[i / 2]) >> (i % 2 ? 4 : 0)) & 0xF;
        if (nibble == 0xF) break;
        digits += kNibbles[nibble];
    }
    rNumber = digits;
    return true;
}

int SwappedBcd(unsigned char octet) { return (octet & 0xF) * 10 + (octet >> 4); }
char SwapBcd(int value) { return static_cast<char>(((value % 10) << 4) | (value / 10 % 10)); }

// The centre's time stamp: year, month, day, hour, minute, second, zone. A message
// without a date carries 2000-01-01 00:00.
std::string EncodeTimeStamp(double date) {
    const phonemodel::CivilDate t = date == 0 ? phonemodel::CivilDate{2000, 1, 1, 0, 0} : phonemodel::ToCivilDate(date);
    return {SwapBcd(t.year % 100), SwapBcd(t.month), SwapBcd(t.day), SwapBcd(t.hour),
            SwapBcd(t.minute),     SwapBcd(0),       SwapBcd(0)};
}

bool DecodeTimeStamp(const std::string& octets, double& rDate) {
    auto field = [&](int i) { return SwappedBcd(static_cast<unsigned char>(octets[i])); };
    return phonemodel::FromCivilDate({FullYear(field(0)), field(1), field(2), field(3), field(4)}, rDate);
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

bool DecodeSmsPdu(const std::string& hex, SmsMessage& rMessage) {
    std::string octets, skip, stamp, userData;
    if (!FromHex(hex, octets)) return false;
    Reader reader(octets);
    unsigned char scaLength = 0, first = 0, reference = 0, pid = 0, dcs = 0, udl = 0;
    if (!reader.Byte(scaLength) || !reader.Take(scaLength, skip) || !reader.Byte(first)) return false;
    const bool received = (first & 0x03) == 0;
    if (!received && (first & 0x03) != 1) return false;
    if (!received && !reader.Byte(reference)) return false;
    SmsMessage message = rMessage;
    if (!DecodeAddress(reader, message.number) || !reader.Byte(pid) || !reader.Byte(dcs)) return false;
    message.date = 0;
    if (received && (!reader.Take(7, stamp) || !DecodeTimeStamp(stamp, message.date))) return false;
    const int validity = (first >> 3) & 0x03;  // none, enhanced, relative, absolute
    if (!received && validity != 0 && !reader.Take(validity == 2 ? 1 : 7, skip)) return false;
    if (!reader.Byte(udl)) return false;
    userData = reader.Rest();
    const int alphabet = (dcs & 0xC0) == 0 ? (dcs >> 2) & 0x03 : 0;
    const size_t header = (first & 0x40) && !userData.empty() ? static_cast<unsigned char>(userData[0]) + 1u : 0;
    if (alphabet == 0) {
        std::string septets;
        if (udl > kMaxSeptets || !UnpackSeptets(userData, udl, septets)) return false;
        const size_t skipSeptets = (header * 8 + 6) / 7;
        message.text = FromGsmSeptets(septets.substr(std::min(skipSeptets, septets.size())));
    } else {
        if (udl > userData.size() || header > udl) return false;
        std::string body = userData.substr(header, udl - header);
        if (alphabet == 2) {
            if (!FromUcs2Octets(body, message.text)) return false;
        } else {
            message.text.clear();
            for (char c : body) message.text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
    }
    if (received != IsReceived(message.status))
        message.status = received ? SmsStatus::ReceivedUnread : SmsStatus::StoredUnsent;
    rMessage = message;
    return true;
}

}  // namespace atphone
