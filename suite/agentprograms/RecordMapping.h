// What the columns of the suite's tables hold, and the copy between a simulated phone's
// record and a table record. Columns not listed stay null.
//
//   Phonebook   1 index, 2 memory (0 ME, 1 SM), 3 name, 4 number, 5 e-mail, 6 group name
//   PhoneGroup  1 index, 2 name, 3 ring tone
//   Organiser   1 index, 2 kind (0 schedule, 1 anniversary, 2 to-do, 3 miscellaneous,
//               4 memo), 3 title, 4 location, 5 note, 6 start, 7 end, 8 alarm minutes
//               (-1 none), 9 length in days, 10 done (0, 1)
//   Sms         1 index, 2 memory, 3 number, 4 box (inbox, sent, outbox, drafts),
//               5 date, 6 the date again once read (null while unread), 7 text
//   Mms         1 index, 2 sender, 3 subject, 4 box, 5 date as "YYYY-MM-DD HH:MM", 9 read
//   Profile     1 index, 2 name, 3 ring tone, 4 volume, 7 vibrate (0, 1)
#pragma once

#include <ROVezo/Tables.h>

#include "PhoneData.h"

namespace agentwork {

void ToRow(const simphone::Contact& item, PimMdb::CPhonebookAccessor& row);
void FromRow(const PimMdb::CPhonebookAccessor& row, simphone::Contact& item);
void ToRow(const simphone::Group& item, PimMdb::CGroupAccessor& row);
void FromRow(const PimMdb::CGroupAccessor& row, simphone::Group& item);
void ToRow(const simphone::OrgEntry& item, PimMdb::COrganiserAccessor& row);
void FromRow(const PimMdb::COrganiserAccessor& row, simphone::OrgEntry& item);
void ToRow(const simphone::Sms& item, MsgMdb::CSmsAccessor& row);
void FromRow(const MsgMdb::CSmsAccessor& row, simphone::Sms& item);
void ToRow(const simphone::Mms& item, MsgMdb::CMmsAccessor& row);
void FromRow(const MsgMdb::CMmsAccessor& row, simphone::Mms& item);
void ToRow(const simphone::Profile& item, SetMdb::CProfileAccessor& row);
void FromRow(const SetMdb::CProfileAccessor& row, simphone::Profile& item);

// "inbox", "sent", "outbox", "drafts"; unknown texts read as the inbox.
const wchar_t* BoxName(simphone::SmsBox box);
simphone::SmsBox BoxFromName(const std::wstring& name);

}  // namespace agentwork
