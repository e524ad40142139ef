// The GSM 7-bit default alphabet and its extension table: texts as septets, and septets
// packed into octets as SMS user data carries them.
#pragma once

#include <string>

namespace atphone {

// One septet per byte, extension characters as the escape 0x1B and their code; false
// when a character has no place in the alphabet.
bool ToGsmSeptets(const std::wstring& text, std::string& rSeptets);

// The text of septets, one per byte. An extension code the table lacks reads as the
// default alphabet's character of that code and the escape to a further table as a blank,
// as the alphabet says; false for a byte above 0x7F or an escape that ends the text.
bool FromGsmSeptets(const std::string& septets, std::wstring& rText);

// Septets packed 8 into 7 octets, low bits first.
std::string PackSeptets(const std::string& septets);
// The first count septets of packed octets; false when the octets hold fewer.
bool UnpackSeptets(const std::string& octets, size_t count, std::string& rSeptets);

}  // namespace atphone
