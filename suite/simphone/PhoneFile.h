// The simulated phone's file: one record per line, fields separated by "|".
//
//   # comment; blank lines are ignored; the file is UTF-8
//   contact|<memory>|<index>|<group name>|<name>|<number>|<e-mail>
//   group|<index>|<name>|<ring tone>
//   organiser|<kind>|<index>|<title>|<location>|<note>|<start>|<end>|<alarm minutes or empty>|<done 0|1>
//   sms|<memory>|<index>|<box>|<read 0|1>|<number>|<date>|<text>
//   mms|<index>|<box>|<read 0|1>|<from>|<subject>|<date>
//   profile|<index>|<name>|<ring tone>|<volume 0-7>|<vibrate 0|1>
//   private|<locked|unlocked>
//
// A memory (ME, SM), a box (inbox, sent, outbox, drafts) and an organiser kind (schedule,
// anniversary, todo, miscellaneous, memo) is its token of the phone's vocabulary
// (Vocabulary.h). Dates are "YYYY-MM-DD" or "YYYY-MM-DD HH:MM" (DateText.h; empty: none).
// Inside a field "\|" is a "|", "\\" a backslash and "\n" a line break. Indexes run from
// 1 to 9999 and are unique per record kind (and memory); texts have the length limits of
// the PC-side columns (TextLimits.h).
#pragma once

#include "PhoneRecords.h"

#include <string>

namespace simphone {

// False, with "<path>, line <n>: <reason>" in rError and rPhone untouched, for a file
// that cannot be read or holds a damaged record.
bool LoadPhone(const std::wstring& path, phonemodel::Phone& rPhone, std::wstring& rError);

// Writes the phone back in the format above, replacing the file only once it is written.
bool SavePhone(const std::wstring& path, const phonemodel::Phone& phone, std::wstring& rError);

}  // namespace simphone
