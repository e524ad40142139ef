// The copy between a simulated phone's record and a table record, column by column by
// the named ordinals of the suite's table file (SuiteTables.table, which says what each
// column holds). Columns not copied stay null.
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
