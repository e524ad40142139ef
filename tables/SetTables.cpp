/*
 * Generates construction, copying and destruction for the profile record and table.
 */
#include <ROVezo/ProfileTable.h>

#include "RecordSpecialMembers.h"

namespace SetMdb {

DEFINE_RECORD_SPECIAL_MEMBERS(CProfileAccessor)
DEFINE_TABLE_CLASS(CProfile)

}  // namespace SetMdb
