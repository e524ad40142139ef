// Where the phone's SMS boxes meet the <stat> of the standard: received unread or
// read is the inbox, stored sent the sent box, stored unsent the outbox (drafts too).
#pragma once

#include "SmsPdu.h"
#include "PhoneRecords.h"

namespace atphone {

inline SmsStatus StatusOfBox(const phonemodel::Sms& s) {
    switch (s.box) {
    case phonemodel::SmsBox::Inbox: return s.read ? SmsStatus::ReceivedRead : SmsStatus::ReceivedUnread;
    case phonemodel::SmsBox::Sent: return SmsStatus::StoredSent;
    default: return SmsStatus::StoredUnsent;
    }
}

inline void SetBoxOf(phonemodel::Sms& s, SmsStatus status) {
    s.box = IsReceived(status)                ? phonemodel::SmsBox::Inbox
            : status == SmsStatus::StoredSent ? phonemodel::SmsBox::Sent
                                              : phonemodel::SmsBox::Outbox;
    s.read = status != SmsStatus::ReceivedUnread;
}

}  // namespace atphone
