// The consumer templates: data source, session, table, command, accessors,
// property sets, bookmarks and bulk rowsets, over the project's SQLite provider.
#include <atldbcli.h>

#include <gtest/gtest.h>

namespace {

// Each move fills these members through the map. The name has room for 40 characters and a
// terminator, and its status tells whether the text may be used. The command text serves an Open
// that is given none.
class CArtists {
public:
    LONG m_nId;
    TCHAR m_szName[41];
    DBSTATUS m_dwNameStatus;
    DBLENGTH m_dwNameLength;

    BEGIN_COLUMN_MAP(CArtists)
        COLUMN_ENTRY(1, m_nId)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_szName, m_dwNameLength, m_dwNameStatus)
    END_COLUMN_MAP()

    DEFINE_COMMAND_EX(CArtists, L"SELECT Id, Name FROM Artists ORDER BY Id")
};

// The bookmark is column 0, which a rowset supplies only when opened with DBPROP_BOOKMARKS.
class CArtistsWithBookmark {
public:
    CBookmark<8> m_bookmark;
    LONG m_nId;
    TCHAR m_szName[41];

    BEGIN_COLUMN_MAP(CArtistsWithBookmark)
        BOOKMARK_ENTRY(m_bookmark)
        COLUMN_ENTRY(1, m_nId)
        COLUMN_ENTRY(2, m_szName)
    END_COLUMN_MAP()
};

// A new database file with one table of five artists, each example on its own.
class DatabaseExamples : public testing::Test {
protected:
    // COM must be running and the provider registered before the data source can be opened by its
    // ProgID, and the session needs the open data source.
    void SetUp() override {
        CoInitialize(NULL);
        HMODULE provider = LoadLibrary(_T("OrvaneSQLite.dll"));
        ASSERT(provider != NULL);
        auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(provider, "DllRegisterServer")));
        ASSERT(reg && SUCCEEDED(reg()));
        // Registration has recorded where the DLL lies, so COM loads it again by itself and this
        // handle is no longer needed.
        FreeLibrary(provider);

        TCHAR folder[MAX_PATH];
        GetTempPath(MAX_PATH, folder);
        // GetTempPath ends the folder with a backslash, so the format adds none. Process id and
        // tick count keep the files of parallel runs apart.
        m_path.Format(_T("%srovezo-examples-%lu-%lu.db"), folder, GetCurrentProcessId(), GetTickCount());
        HRESULT hr = m_db.Open(_T("Orvane.SQLite"), m_path);
        ASSERT(SUCCEEDED(hr));
        hr = m_session.Open(m_db);
        ASSERT(SUCCEEDED(hr));
        Run(L"CREATE TABLE Artists (Id INTEGER, Name TEXT)");
        const wchar_t* names[] = {L"Alba", L"Bruno", L"Chiara", L"Dario", L"Elena"};
        // Ids run from 1 for Alba to 5 for Elena; the examples below count on these pairs.
        for (int i = 0; i < 5; i++) {
            CString sql;
            sql.Format(L"INSERT INTO Artists VALUES (%d, '%s')", i + 1, names[i]);
            Run(sql);
        }
    }
    // The session goes before its data source, and both before the file is deleted and COM shut
    // down. The members are destroyed only after this method, so without these calls they would
    // release interfaces too late.
    void TearDown() override {
        m_session.Close();
        m_db.Close();
        DeleteFile(m_path);
        CoUninitialize();
    }
    // Suits statements that return no rows: CNoAccessor binds nothing and CNoRowset keeps no
    // rowset.
    void Run(LPCWSTR sql) {
        CCommand<CNoAccessor, CNoRowset> command;
        HRESULT hr = command.Open(m_session, sql);
        ASSERT(SUCCEEDED(hr));
    }

    CString m_path;
    CDataSource m_db;
    CSession m_session;
};

TEST_F(DatabaseExamples, TableReadThroughAColumnMap) {
    CTable<CAccessor<CArtists>> artists;
    HRESULT hr = artists.Open(m_session, _T("Artists"));
    ASSERT(hr == S_OK);
    CString names;
    // The first MoveNext after Open lands on the first row, so no MoveFirst is needed.
    while (artists.MoveNext() == S_OK) {
        ASSERT(artists.m_dwNameStatus == DBSTATUS_S_OK);
        names += artists.m_szName;
    }
    ASSERT(names == _T("AlbaBrunoChiaraDarioElena"));
    artists.Close();
}

TEST_F(DatabaseExamples, CommandRunsTheAccessorsOwnText) {
    CCommand<CAccessor<CArtists>> artists;
    // A command's rowset moves forward only unless asked to scroll.
    CDBPropSet propset(DBPROPSET_ROWSET);
    propset.AddProperty(DBPROP_CANSCROLLBACKWARDS, true);
    // The 0 is a null command text, which makes Open fall back on the text defined in CArtists.
    HRESULT hr = artists.Open(m_session, 0, &propset);
    ASSERT(hr == S_OK);
    ASSERT(artists.MoveFirst() == S_OK && artists.m_nId == 1);
    ASSERT(artists.MoveLast() == S_OK && artists.m_nId == 5);
    // The length counts bytes without the terminator: five characters of sizeof(TCHAR) each.
    ASSERT(artists.m_dwNameLength == 5 * sizeof(TCHAR));
    ASSERT(_tcscmp(artists.m_szName, _T("Elena")) == 0);
}

TEST_F(DatabaseExamples, CommandOpenedWithoutBinding) {
    CCommand<CAccessor<CArtists>> artists;
    DBROWCOUNT rows = 0;
    // The final false makes Open run the command but create no accessor, so Bind must follow
    // before a move can fill the members.
    HRESULT hr = artists.Open(m_session, L"SELECT Id, Name FROM Artists WHERE Id > 3", NULL, &rows, DBGUID_DEFAULT,
                              false);
    ASSERT(SUCCEEDED(hr));
    ASSERT(artists.GetNumAccessors() == 0);  // not bound yet
    VERIFY(SUCCEEDED(artists.Bind()));
    ASSERT(artists.MoveNext() == S_OK && artists.m_nId == 4);
    ASSERT(artists.MoveNext() == S_OK && artists.m_nId == 5);
    // DB_S_ENDOFROWSET is a success code, so the end shows only in a comparison with S_OK, not
    // through SUCCEEDED.
    ASSERT(artists.MoveNext() == DB_S_ENDOFROWSET);
}

TEST_F(DatabaseExamples, DynamicAccessorReadsColumnsItLearnsAtRunTime) {
    CCommand<CDynamicAccessor> rs;
    HRESULT hr = rs.Open(m_session, L"SELECT Id, Name FROM Artists WHERE Id = 3");
    ASSERT(hr == S_OK);
    ASSERT(rs.GetColumnCount() == 2);
    ASSERT(_wcsicmp(rs.GetColumnName(1), L"Id") == 0);
    ASSERT(_wcsicmp(rs.GetColumnName(2), L"Name") == 0);
    DBTYPE type;
    // The type DBTYPE_WSTR is what permits the casts of GetValue to wchar_t* below.
    ASSERT(rs.GetColumnType(2, &type) && type == DBTYPE_WSTR);
    ASSERT(rs.MoveNext() == S_OK);
    DBORDINAL ordinal;
    // The lookup ignores case: "name" finds the column called Name.
    ASSERT(rs.GetOrdinal(L"name", &ordinal) && ordinal == 2);
    ASSERT(wcscmp(static_cast<wchar_t*>(rs.GetValue(2)), L"Chiara") == 0);
    ASSERT(wcscmp(static_cast<wchar_t*>(rs.GetValue(L"Name")), L"Chiara") == 0);
    DBSTATUS status;
    ASSERT(rs.GetStatus(1, &status) && status == DBSTATUS_S_OK);
    // With two columns, ordinal 3 does not exist and yields NULL.
    ASSERT(rs.GetValue(3) == NULL);
    ASSERT(rs.MoveNext() == DB_S_ENDOFROWSET);
}

TEST_F(DatabaseExamples, BookmarkTakesTheCursorBack) {
    CDBPropSet propset(DBPROPSET_ROWSET);
    propset.AddProperty(DBPROP_BOOKMARKS, true);
    propset.AddProperty(DBPROP_IRowsetLocate, true);
    CTable<CAccessor<CArtistsWithBookmark>> artists;
    HRESULT hr = artists.Open(m_session, _T("Artists"), &propset);
    ASSERT(hr == S_OK);
    artists.MoveFirst();
    artists.MoveNext();
    // A copy is needed because each further move overwrites m_bookmark with that row's own.
    CBookmark<8> second = artists.m_bookmark;  // the row with Id 2
    while (artists.MoveNext() == S_OK) {
    }
    hr = artists.MoveToBookmark(second);
    ASSERT(hr == S_OK && artists.m_nId == 2);
    // The second argument is an offset from the marked row: Id 2 plus 2 rows gives Id 4.
    hr = artists.MoveToBookmark(second, 2);
    ASSERT(hr == S_OK && artists.m_nId == 4);
}

TEST_F(DatabaseExamples, BulkRowsetFetchesInBlocks) {
    CTable<CAccessor<CArtists>, CBulkRowset> artists;
    // The block size must be set before Open. With 2, the five rows arrive as 2, 2 and 1, so the
    // loop crosses block borders and meets a short last block.
    artists.SetRows(2);
    HRESULT hr = artists.Open(m_session, _T("Artists"));
    ASSERT(hr == S_OK);
    int total = 0, count = 0;
    for (hr = artists.MoveFirst(); hr == S_OK; hr = artists.MoveNext()) {
        total += artists.m_nId;
        count++;
    }
    ASSERT(hr == DB_S_ENDOFROWSET);
    ASSERT(count == 5 && total == 15);
}

TEST_F(DatabaseExamples, FindNextRowComparesTheFirstColumn) {
    CDBPropSet propset(DBPROPSET_ROWSET);
    propset.AddProperty(DBPROP_IRowsetFind, true);
    CTable<CAccessor<CArtists>> artists;
    HRESULT hr = artists.Open(m_session, _T("Artists"), &propset);
    ASSERT(hr == S_OK);
    LONG id = 3;
    hr = artists.FindNextRow(DBCOMPAREOPS_GE, reinterpret_cast<BYTE*>(&id), DBTYPE_I4, sizeof(id), 0, 0);
    ASSERT(hr == S_OK && artists.m_nId == 3);
    // A search skips the current row by default. The same condition, at least 3, therefore moves
    // on from Id 3 to Id 4.
    hr = artists.FindNextRow(DBCOMPAREOPS_GE, reinterpret_cast<BYTE*>(&id), DBTYPE_I4, sizeof(id), 0, 0);
    ASSERT(hr == S_OK && artists.m_nId == 4);
}

}  // namespace
