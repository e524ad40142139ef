/*
 * Generates construction, copying and destruction for the SMS and MMS tables.
 */
#include <ROVezo/SmsTable.h>
#include <ROVezo/MmsTable.h>

#include "RecordSpecialMembers.h"

namespace MsgMdb {

DEFINE_RECORD_SPECIAL_MEMBERS(CSmsAccessor)
DEFINE_RECORD_SPECIAL_MEMBERS(CMmsAccessor)
DEFINE_TABLE_CLASS(CSms)
DEFINE_TABLE_CLASS(CMms)

}  // namespace MsgMdb
