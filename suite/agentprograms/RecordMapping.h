// What the columns of the suite's tables hold, and the copy between a simulated phone's
// record and a table record. Columns not listed stay null.
//
//   Phonebook   1 index, 2 memory (0 ME, 1 SM), 3 name, 4 number, 5 e-mail, 6 group name
//   PhoneGroup  1 index, 2 name, 3 ring tone
//   Organiser   1 index, 2 kind (the number of its OrgKind; others read as a schedule entry),
//               3 title, 4 location, 5 note, 6 start, 7 end, 8 alarm minutes (-1 none),
//               9 length in days, 10 done (0, 1)
//   Sms         1 index, 2 memory, 3 number, 4 box (its token; others read as the inbox),
//               5 date, 6 the date again once read (null while unread), 7 text
//   Mms         1 index, 2 sender, 3 subject, 4 box, 5 date as "YYYY-MM-DD HH:MM", 9 read
//   Profile     1 index, 2 name, 3 ring tone, 4 volume, 7 vibrate (0, 1)
#pragma once

#include <ROVezo/Tables.h>

#include "PhoneRecords.h"

namespace agentprograms {

void ToRow(const phonemodel::Contact& item, PimMdb::CPhonebookAccessor& row);
void FromRow(const PimMdb::CPhonebookAccessor& row, phonemodel::Contact& item);
void ToRow(const phonemodel::Group& item, PimMdb::CGroupAccessor& row);
void FromRow(const PimMdb::CGroupAccessor& row, phonemodel::Group& item);
void ToRow(const phonemodel::OrgEntry& item, PimMdb::COrganiserAccessor& row);
void FromRow(const PimMdb::COrganiserAccessor& row, phonemodel::OrgEntry& item);
void ToRow(const phonemodel::Sms& item, MsgMdb::CSmsAccessor& row);
void FromRow(const MsgMdb::CSmsAccessor& row, phonemodel::Sms& item);
void ToRow(const phonemodel::Mms& item, MsgMdb::CMmsAccessor& row);
void FromRow(const MsgMdb::CMmsAccessor& row, phonemodel::Mms& item);
void ToRow(const phonemodel::Profile& item, SetMdb::CProfileAccessor& row);
void FromRow(const SetMdb::CProfileAccessor& row, phonemodel::Profile& item);

}  // namespace agentprograms
