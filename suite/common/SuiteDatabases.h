// The suite's PC-side databases: three SQLite files in "<common folder>\Data" reached
// through the SQLite OLE DB provider, and the tables the agent programs fill and the
// applications read through the library's table classes.
//
//   Pim.db  Phonebook (PimMdb::CPhonebook), PhoneGroup (PimMdb::CGroup),
//           Organiser (PimMdb::COrganiser)
//   Msg.db  Sms (MsgMdb::CSms), Mms (MsgMdb::CMms)
//   Set.db  Profile (SetMdb::CProfile)
//
// Column meanings are in RecordMapping.h.
#pragma once

#include <DbConsumer/DbConsumer.h>
#include <afxstr.h>

namespace suitecommon {

enum class Database { Pim, Msg, Set };

struct SuiteTable {
    const wchar_t* name;
    Database database;
    const wchar_t* createSql;
};

extern const SuiteTable kPhonebookTable;
extern const SuiteTable kGroupTable;
extern const SuiteTable kOrganiserTable;
extern const SuiteTable kSmsTable;
extern const SuiteTable kMmsTable;
extern const SuiteTable kProfileTable;

// "<common folder>\Data\Pim.db" and so on.
CString DatabaseFile(const CString& strCommonFolder, Database eDatabase);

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

    CDataSource m_source;
    CSession m_session;

private:
    static DBPROPSET* RowsetProperties();
};

// Registers the provider from the DLL beside the calling program when COM cannot find it
// yet: what the suite's set-up does on a real installation. COM must be initialised.
HRESULT EnsureProviderRegistered();

}  // namespace suitecommon
