// Octets as hexadecimal text, and texts as UCS2: the forms AT commands carry them in.
#pragma once

#include <string>

namespace atphone {

// Two upper-case digits per octet.
std::string ToHex(const std::string& octets);
// False for an odd count or a character that is not a hexadecimal digit.
bool FromHex(const std::string& hex, std::string& rOctets);

// Four digits per UTF-16 code unit, high octet first.
std::string ToUcs2Hex(const std::wstring& text);
// False when the hex does not hold whole code units or they are not text (FromUcs2Octets).
bool FromUcs2Hex(const std::string& hex, std::wstring& rText);

// The code units as octets, high octet first, and back. Phones send UTF-16 under the
// name UCS2: a surrogate pair stays one character; false for an odd count, a surrogate
// without its partner and a NUL, which no text of a record can hold.
std::string ToUcs2Octets(const std::wstring& text);
bool FromUcs2Octets(const std::string& octets, std::wstring& rText);

}  // namespace atphone
