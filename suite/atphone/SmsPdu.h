// One SMS as PDU mode carries it: the service centre address (empty, the phone's own),
// then an SMS-DELIVER for a received message or an SMS-SUBMIT for one to send, with the
// text in the GSM 7-bit alphabet when it fits and in UCS2 otherwise; read back, also the
// SMS-STATUS-REPORT, and user data in every coding the data coding scheme names.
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

// What a stored PDU is: a received message, one to send or sent, or the centre's report
// on the delivery of one sent before.
enum class PduKind { Deliver, Submit, StatusReport };

// An SMS-STATUS-REPORT: which message it reports on and what became of it.
struct SmsStatusReport {
    int reference = 0;  // the message reference of the message it reports on
    std::wstring recipient;
    double sent = 0;        // the centre's time stamp of that message
    double discharged = 0;  // when it was delivered, or the last try
    int status = 0;         // 0-31 delivered, 32-63 the centre still tries, 64-127 it gave up
};

struct DecodedPdu {
    PduKind kind = PduKind::Deliver;
    SmsMessage message;  // of a DELIVER or SUBMIT; its status only tells which of the two
    SmsStatusReport report;
};

// A stored PDU from hexadecimal text: "<service centre address><TPDU>". False, with the
// reason in rWhy, for a PDU that is cut short, longer than its fields say or damaged,
// and for user data that is no text: 8-bit data or compressed text.
bool DecodeSmsPdu(const std::string& hex, DecodedPdu& rPdu, std::string& rWhy);

// Blanks and the punctuation people write into numbers dropped: what a PDU can carry.
std::wstring DiallingDigits(const std::wstring& number);

}  // namespace atphone
