// The suite's PC-side databases: three SQLite files in "<common folder>\Data" reached
// through the SQLite OLE DB provider, and the tables the agent programs fill and the
// applications read through the library's table classes. Databases, tables and columns
// (with what each column holds) are rows of SuiteTables.table; the build makes them into
// SuiteTables.h: kPimDatabase and the others, kPhonebookTable and the others, the named
// ordinals (phonebook::kName), and TableOf<PimMdb::CPhonebook>().
#pragma once

#include "SuiteTables.h"

#include <DbConsumer/DbConsumer.h>
#include <afxstr.h>

namespace suitecommon {

// "<common folder>\Data\Pim.db" and so on.
CString DatabaseFile(const CString& strCommonFolder, const SuiteDatabase& database);

// One open database: its data source and one session on it.
class CSuiteDatabase {
public:
    // The provider's own default wait.
    static constexpr LONG kDefaultWaitSeconds = 5;

    // Opens (creating when missing) the file through the provider; the folder must exist.
    // Each statement waits up to nWaitSeconds for another program's changes to end.
    HRESULT Open(const CString& strFile, LONG nWaitSeconds = kDefaultWaitSeconds);
    // Creates the table when it is missing.
    HRESULT EnsureTable(const SuiteTable& definition);
    // Opens a table of the database for reading and changing rows.
    template <class TTable>
    HRESULT OpenTable(TTable& table, const SuiteTable& definition) {
        return table.Open(m_session, definition.name, RowsetProperties(), 1);
    }
    // Opens the table that the table class reads.
    template <class TTable>
    HRESULT OpenTable(TTable& table) {
        return OpenTable(table, TableOf<TTable>());
    }

    CDataSource m_source;
    CSession m_session;

private:
    static DBPROPSET* RowsetProperties();
};

// Registers the provider from the DLL beside the calling program when COM cannot find it
// yet: what the suite's set-up does on a real installation. COM must be initialised.
HRESULT EnsureProviderRegistered();

}  // namespace suitecommon
