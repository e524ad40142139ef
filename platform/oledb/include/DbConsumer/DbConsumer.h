// The OLE DB consumer layer: data source, session, tables, commands, accessors,
// rowsets and bookmarks over the platform's OLE DB interfaces.
#pragma once

#include "DataSource.h"
#include "PropSet.h"
#include "Session.h"
#include "ColumnMap.h"
#include "Accessor.h"
#include "DynamicAccessor.h"
#include "Bookmark.h"
#include "Rowset.h"
#include "BulkRowset.h"
#include "AccessorRowset.h"
#include "Table.h"
#include "Command.h"
