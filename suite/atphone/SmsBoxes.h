// Where the phone file's SMS boxes meet the <stat> of the standard: received unread or
// read is the inbox, stored sent the sent box, stored unsent the outbox (drafts too).
#pragma once

#include "SmsPdu.h"
#include "PhoneData.h"

namespace atphone {

inline SmsStatus StatusOfBox(const simphone::Sms& s) {
    switch (s.box) {
    case simphone::SmsBox::Inbox: return s.read ? SmsStatus::ReceivedRead : SmsStatus::ReceivedUnread;
    case simphone::SmsBox::Sent: return SmsStatus::StoredSent;
    default: return SmsStatus::StoredUnsent;
    }
}

inline void SetBoxOf(simphone::Sms& s, SmsStatus status) {
    s.box = IsReceived(status)                ? simphone::SmsBox::Inbox
            : status == SmsStatus::StoredSent ? simphone::SmsBox::Sent
                                              : simphone::SmsBox::Outbox;
    s.read = status != SmsStatus::ReceivedUnread;
}

}  // namespace atphone
