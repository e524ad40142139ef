// One SMS as PDU mode carries it: the service centre address (empty, the phone's own),
// then an SMS-DELIVER for a received message or an SMS-SUBMIT for one to send, with the
// text in the GSM 7-bit alphabet when it fits and in UCS2 otherwise.
#pragma once

#include <string>

namespace atphone {

// The <stat> of PDU mode.
enum class SmsStatus { ReceivedUnread = 0, ReceivedRead = 1, StoredUnsent = 2, StoredSent = 3 };

inline bool IsReceived(SmsStatus status) {
    return status == SmsStatus::ReceivedUnread || status == SmsStatus::ReceivedRead;
}

// Two-digit years of time stamps: 70 to 99 are 1970 to 1999, the rest 2000 to 2069.
inline int FullYear(int twoDigits) { return twoDigits < 70 ? 2000 + twoDigits : 1900 + twoDigits; }

struct SmsMessage {
    SmsStatus status = SmsStatus::ReceivedUnread;
    std::wstring number;  // the sender of a received message, the recipient of another
    double date = 0;      // the centre's time stamp of a received message (OLE date, whole minutes); 0 otherwise
    std::wstring text;
};

// What one message holds: 160 characters of the 7-bit alphabet or 70 otherwise.
bool FitsOneSms(const std::wstring& text);

// The PDU as hexadecimal text, and the length of its TPDU in octets (the <length> of
// AT+CMGW and AT+CMGS). False when the text does not fit one message or the number
// cannot be carried.
bool EncodeSmsPdu(const SmsMessage& message, std::string& rHex, int& rTpduLength);

// A DELIVER or SUBMIT PDU from hexadecimal text; the status is left as it is except
// that it tells DELIVER from SUBMIT. False for a PDU that is cut short or damaged.
bool DecodeSmsPdu(const std::string& hex, SmsMessage& rMessage);

// Blanks and the punctuation people write into numbers dropped: what a PDU can carry.
std::wstring DiallingDigits(const std::wstring& number);

}  // namespace atphone
