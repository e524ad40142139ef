// Texts in AT commands and their answers: string parameters in the TE character set that
// +CSCS selects (the GSM alphabet, or UCS2 as hex), numbers as phones send them, and the
// identity answers, which are information text.
#pragma once

#include <string>

namespace atphone {

// A text as a string parameter; rOk turns false when the GSM alphabet has no place for a
// character or the text would hold a quote.
std::string EncodeAtText(const std::wstring& text, bool ucs2, bool& rOk);
// False for bytes that are not text of the character set.
bool DecodeAtText(const std::string& text, bool ucs2, std::wstring& rText);

// A number as a string parameter. Under UCS2 some phones send numbers as hex and others
// as dialling digits: hex that decodes to a dialling string is the former, a dialling
// string the latter, and anything else no number.
bool DecodeAtNumber(const std::string& text, bool ucs2, std::wstring& rNumber);

// An answer of AT+CGMI, AT+CGMM or AT+CGSN. Information text is not a string parameter:
// phones send it in their own 8-bit set, taken as ISO 8859-1 (IRA and its common
// extension), sometimes quoted; under UCS2 some send hex instead, and hex whose every
// unit lies in that range is decoded. Control characters (a NUL too) read as blanks, and
// the blanks around the text are dropped.
std::wstring DecodeIdentity(std::string text, bool ucs2);

}  // namespace atphone
