// The simulated phone's file: one record per line, fields separated by "|".
//
//   # comment; blank lines are ignored; the file is UTF-8
//   contact|<ME|SM>|<index>|<group name>|<name>|<number>|<e-mail>
//   group|<index>|<name>|<ring tone>
//   organiser|<schedule|anniversary|todo|miscellaneous|memo>|<index>|<title>|<location>|<note>|<start>|<end>|<alarm
//   minutes or empty>|<done 0|1> sms|<ME|SM>|<index>|<inbox|sent|outbox|drafts>|<read 0|1>|<number>|<date>|<text>
//   mms|<index>|<inbox|sent|outbox|drafts>|<read 0|1>|<from>|<subject>|<date>
//   profile|<index>|<name>|<ring tone>|<volume 0-7>|<vibrate 0|1>
//   private|<locked|unlocked>
//
// Dates are "YYYY-MM-DD" or "YYYY-MM-DD HH:MM" (empty: none). Inside a field "\|" is a
// "|", "\\" a backslash and "\n" a line break. Indexes run from 1 to 9999 and are unique
// per record kind (and memory); texts have the length limits of the PC-side columns.
#pragma once

#include "PhoneData.h"

#include <string>

namespace simphone {

// False, with "<path>, line <n>: <reason>" in rError and rPhone untouched, for a file
// that cannot be read or holds a damaged record.
bool LoadPhone(const std::wstring& path, Phone& rPhone, std::wstring& rError);

// Writes the phone back in the format above, replacing the file only once it is written.
bool SavePhone(const std::wstring& path, const Phone& phone, std::wstring& rError);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM" as an OLE Automation date, "" as 0; false, with
// rDate 0, for any other text or a day that does not exist.
bool ParseDateText(const std::wstring& text, double& rDate);

// "YYYY-MM-DD HH:MM" for an OLE Automation date, "" for 0.
std::wstring FormatDate(double date);

}  // namespace simphone
