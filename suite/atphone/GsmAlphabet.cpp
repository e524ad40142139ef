#include "GsmAlphabet.h"

namespace atphone {

namespace {

constexpr char kEscape = 0x1B;

// The default alphabet, by septet value; the escape's place holds a blank.
const wchar_t kDefault[128] = {
    L'@',      L'\u00A3', L'$',      L'\u00A5', L'\u00E8', L'\u00E9', L'\u00F9', L'\u00EC', L'\u00F2', L'\u00C7',
    L'\n',     L'\u00D8', L'\u00F8', L'\r',     L'\u00C5', L'\u00E5', L'\u0394', L'_',      L'\u03A6', L'\u0393',
    L'\u039B', L'\u03A9', L'\u03A0', L'\u03A8', L'\u03A3', L'\u0398', L'\u039E', L' ',      L'\u00C6', L'\u00E6',
    L'\u00DF', L'\u00C9', L' ',      L'!',      L'"',      L'#',      L'\u00A4', L'%',      L'&',      L'\'',
    L'(',      L')',      L'*',      L'+',      L',',      L'-',      L'.',      L'/',      L'0',      L'1',
    L'2',      L'3',      L'4',      L'5',      L'6',      L'7',      L'8',      L'9',      L':',      L';',
    L'<',      L'=',      L'>',      L'?',      L'\u00A1', L'A',      L'B',      L'C',      L'D',      L'E',
    L'F',      L'G',      L'H',      L'I',      L'J',      L'K',      L'L',      L'M',      L'N',      L'O',
    L'P',      L'Q',      L'R',      L'S',      L'T',      L'U',      L'V',      L'W',      L'X',      L'Y',
    L'Z',      L'\u00C4', L'\u00D6', L'\u00D1', L'\u00DC', L'\u00A7', L'\u00BF', L'a',      L'b',      L'c',
    L'd',      L'e',      L'f',      L'g',      L'h',      L'i',      L'j',      L'k',      L'l',      L'm',
    L'n',      L'o',      L'p',      L'q',      L'r',      L's',      L't',      L'u',      L'v',      L'w',
    L'x',      L'y',      L'z',      L'\u00E4', L'\u00F6', L'\u00F1', L'\u00FC', L'\u00E0',
};

const struct {
    char code;
    wchar_t character;
} kExtension[] = {{0x0A, L'\f'}, {0x14, L'^'}, {0x28, L'{'}, {0x29, L'}'}, {0x2F, L'\\'},
                  {0x3C, L'['},  {0x3D, L'~'}, {0x3E, L']'}, {0x40, L'|'}, {0x65, L'\u20AC'}};

}  // namespace

bool ToGsmSeptets(const std::wstring& text, std::string& rSeptets) {
    std::string septets;
    for (wchar_t c : text) {
        bool found = false;
        for (int code = 0; code < 128 && !found; ++code)
            if (kDefault[code] == c && code != kEscape && !(c == L' ' && code != 0x20)) {
                septets += static_cast<char>(code);
                found = true;
            }
        for (const auto& e : kExtension)
            if (!found && e.character == c) {
                septets += kEscape;
                septets += e.code;
                found = true;
            }
        if (!found) return false;
    }
    rSeptets = std::move(septets);
    return true;
}

bool FromGsmSeptets(const std::string& septets, std::wstring& rText) {
    std::wstring text;
    for (size_t i = 0; i < septets.size(); ++i) {
        const auto code = static_cast<unsigned char>(septets[i]);
        if (code > 0x7F) return false;
        if (code != kEscape) {
            text += kDefault[code];
            continue;
        }
        if (++i == septets.size()) return false;
        const auto extended = static_cast<unsigned char>(septets[i]);
        if (extended > 0x7F) return false;
        wchar_t c = extended == kEscape ? L' ' : kDefault[extended];
        for (const auto& e : kExtension)
            if (e.code == extended) c = e.character;
        text += c;
    }
    rText = std::move(text);
    return true;
}

std::string PackSeptets(const std::string& septets) {
    std::string octets;
    unsigned bits = 0, count = 0;
    for (char s : septets) {
        bits |= static_cast<unsigned>(s & 0x7F) << count;
        count += 7;
        while (count >= 8) {
            octets += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) octets += static_cast<char>(bits & 0xFF);
    return octets;
}

bool UnpackSeptets(const std::string& octets, size_t count, std::string& rSeptets) {
    if ((count * 7 + 7) / 8 > octets.size()) return false;
    std::string septets;
    for (size_t i = 0; i < count; ++i) {
        const size_t bit = i * 7, byte = bit / 8, shift = bit % 8;
        unsigned value = static_cast<unsigned char>(octets[byte]) >> shift;
        if (shift > 1 && byte + 1 < octets.size()) value |= static_cast<unsigned char>(octets[byte + 1]) << (8 - shift);
        septets += static_cast<char>(value & 0x7F);
    }
    rSeptets = std::move(septets);
    return true;
}

}  // namespace atphone
