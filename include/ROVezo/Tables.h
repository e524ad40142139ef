// The phone data tables: six records bound by column ordinal and their table classes.
#pragma once

#include "PhonebookTable.h"
#include "GroupTable.h"
#include "OrganiserTable.h"
#include "SmsTable.h"
#include "MmsTable.h"
#include "ProfileTable.h"
