/*
 * Generates construction, copying and destruction for the phonebook, group and organiser classes,
 * inside the namespace that their definitions need.
 */
#include <ROVezo/PhonebookTable.h>
#include <ROVezo/GroupTable.h>
#include <ROVezo/OrganiserTable.h>

#include "RecordSpecialMembers.h"

namespace PimMdb {

DEFINE_RECORD_SPECIAL_MEMBERS(CPhonebookAccessor)
DEFINE_RECORD_SPECIAL_MEMBERS(CGroupAccessor)
DEFINE_RECORD_SPECIAL_MEMBERS(COrganiserAccessor)
DEFINE_TABLE_CLASS(CPhonebook)
DEFINE_TABLE_CLASS(CGroup)
DEFINE_TABLE_CLASS(COrganiser)

}  // namespace PimMdb
