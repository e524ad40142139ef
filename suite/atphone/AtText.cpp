#include "AtText.h"

#include "GsmAlphabet.h"
#include "HexText.h"

namespace atphone {

namespace {

// The characters of a dialling string as phones store it, the punctuation people write included.
bool IsDialText(const std::wstring& text) {
    return text.find_first_not_of(L"0123456789+*#pPwW,;ABCDabcd -()./") == std::wstring::npos;
}

}  // namespace

std::string EncodeAtText(const std::wstring& text, bool ucs2, bool& rOk) {
    if (ucs2) return ToUcs2Hex(text);
    std::string septets;
    rOk = rOk && ToGsmSeptets(text, septets) && septets.find('"') == std::string::npos;
    return septets;
}

bool DecodeAtText(const std::string& text, bool ucs2, std::wstring& rText) {
    return ucs2 ? FromUcs2Hex(text, rText) : FromGsmSeptets(text, rText);
}

bool DecodeAtNumber(const std::string& text, bool ucs2, std::wstring& rNumber) {
    if (!ucs2) return FromGsmSeptets(text, rNumber);
    std::wstring decoded;
    if (!FromUcs2Hex(text, decoded) || !IsDialText(decoded)) decoded.assign(text.begin(), text.end());
    if (!IsDialText(decoded)) return false;
    rNumber = decoded;
    return true;
}

std::wstring DecodeIdentity(std::string text, bool ucs2) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::wstring decoded;
    bool hex = ucs2 && !text.empty() && FromUcs2Hex(text, decoded);
    for (wchar_t c : decoded) hex = hex && c <= 0xFF;
    if (!hex) {
        decoded.clear();
        for (char c : text) decoded += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    for (wchar_t& c : decoded)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = L' ';
    const size_t first = decoded.find_first_not_of(L' '), last = decoded.find_last_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : decoded.substr(first, last - first + 1);
}

}  // namespace atphone
