// The schema rowsets a session offers through IDBSchemaRowset: TABLES, COLUMNS,
// INDEXES, PRIMARY_KEYS and PROVIDER_TYPES, each read from SQLite's own catalog and
// handed out as a rowset over a copy of its rows. Catalog and schema names are always
// NULL (SQLite has neither); the other restrictions each rowset honours are listed by
// GetSchemas.
#pragma once

#include <windows.h>
#include <oledb.h>

#include "Database.h"

namespace orvsql {

class Session;

// IDBSchemaRowset::GetSchemas.
HRESULT ListSchemaRowsets(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport);

// IDBSchemaRowset::GetRowset, without the outer object.
HRESULT OpenSchemaRowset(Session* session, REFGUID rguidSchema, ULONG cRestrictions, const VARIANT rgRestrictions[],
                         REFIID riid, ULONG cPropertySets, DBPROPSET rgPropertySets[], IUnknown** ppRowset);

}  // namespace orvsql
