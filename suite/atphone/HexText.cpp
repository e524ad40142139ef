#include "HexText.h"

namespace atphone {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string ToHex(const std::string& octets) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (char o : octets) {
        hex += kDigits[(static_cast<unsigned char>(o) >> 4) & 0xF];
        hex += kDigits[static_cast<unsigned char>(o) & 0xF];
    }
    return hex;
}

bool FromHex(const std::string& hex, std::string& rOctets) {
    if (hex.size() % 2) return false;
    std::string octets;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = DigitValue(hex[i]), low = DigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        octets += static_cast<char>(high * 16 + low);
    }
    rOctets = std::move(octets);
    return true;
}

std::string ToUcs2Octets(const std::wstring& text) {
    std::string octets;
    for (wchar_t c : text) {
        octets += static_cast<char>((c >> 8) & 0xFF);
        octets += static_cast<char>(c & 0xFF);
    }
    return octets;
}

bool FromUcs2Octets(const std::string& octets, std::wstring& rText) {
    if (octets.size() % 2) return false;
    std::wstring text;
    bool highPending = false;  // the last unit opened a surrogate pair
    for (size_t i = 0; i < octets.size(); i += 2) {
        const unsigned unit = (static_cast<unsigned char>(octets[i]) << 8) | static_cast<unsigned char>(octets[i + 1]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (unit == 0 || low != highPending) return false;
        highPending = high;
        text += static_cast<wchar_t>(unit);
    }
    if (highPending) return false;
    rText = std::move(text);
    return true;
}

std::string ToUcs2Hex(const std::wstring& text) { return ToHex(ToUcs2Octets(text)); }

bool FromUcs2Hex(const std::string& hex, std::wstring& rText) {
    std::string octets;
    return hex.size() % 4 == 0 && FromHex(hex, octets) && FromUcs2Octets(octets, rText);
}

}  // namespace atphone
