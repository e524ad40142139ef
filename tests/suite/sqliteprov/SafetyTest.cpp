// Bad names, bad files, locked files, killed processes, and files shared with the
// sqlite3 program of the host.
#include "ProviderFixture.h"

#include <fstream>

#include <OrvaneSQLite/ProviderIds.h>

#include "HostSqlite.h"
#include "core/Handle.h"
#include "support/Wait.h"

namespace sqliteprov_test {
namespace {

class Safety : public ProviderTest {};

// Each name is handed over as a whole and has to be the exact name of a user table, so SQL
// fragments, quoted or schema-qualified forms, the empty name and SQLite's own schema table all
// give DB_E_NOTABLE.
TEST_F(Safety, TableNamesThatTryToInjectSqlFindNoTable) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);");
    const wchar_t* names[] = {
        L"t; DROP TABLE t",
        L"t\"; DROP TABLE t; --",
        L"\"t\"",
        L"t WHERE 0",
        L"t' OR '1'='1",
        L"sqlite_schema",
        L"",
        L"t--",
        L"(SELECT 1)",
        L"main.t",
    };
    for (const wchar_t* name : names) {
        ComPtr<IRowset> rowset;
        EXPECT_EQ(OpenTable(m_session.Get(), name, rowset), DB_E_NOTABLE) << static_cast<const void*>(name);
    }
    // A quote inside a real table's name is part of the name.
    ASSERT_EQ(Execute(m_session.Get(), L"CREATE TABLE \"odd\"\"name\"(n INTEGER)"), S_OK);
    // The SQL above doubles the quote to escape it; the table is opened by its plain name, with a
    // single quote character.
    ComPtr<IRowset> odd;
    EXPECT_EQ(OpenTable(m_session.Get(), L"odd\"name", odd), S_OK);
    // Reading the row with the separate sqlite3 program shows that none of the names dropped or
    // changed t.
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT n FROM t;"), "1\n");
}

TEST_F(Safety, FilesThatAreNotDatabasesFailToOpen) {
    struct Case {
        const char* bytes;
        size_t size;
    };
    static const char garbage[] = "this is not a database file, just some words that fill a page";
    std::string damaged;
    {
        // A real database with its header overwritten past the magic string.
        OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);");
        // The provider has to let go of the file before it is read here and overwritten below.
        m_session.Reset();
        m_source.Reset();
        std::ifstream in(m_path.c_str(), std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A SQLite header is 100 bytes long and starts with a 16-byte magic string. The size check
        // keeps the loop inside the data, and starting at 16 leaves a file that still looks like
        // SQLite but has meaningless header fields.
        ASSERT_GT(damaged.size(), 100u);
        for (size_t i = 16; i < 100; ++i) damaged[i] = static_cast<char>(0xA5);
    }
    const Case cases[] = {{garbage, sizeof(garbage)}, {damaged.data(), damaged.size()}};
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the provider opens it.
        std::ofstream(m_path.c_str(), std::ios::binary | std::ios::trunc)
            .write(c.bytes, static_cast<std::streamsize>(c.size));
        HRESULT hr = S_OK;
        ComPtr<IDBInitialize> source = OpenByClsid(m_path, &hr);
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
        EXPECT_FALSE(source);
    }
}

TEST_F(Safety, DamagedPageFailsTheReadThatMeetsIt) {
    // 2000 rows of 200 characters come to more than 400000 bytes, about a hundred pages of 4096,
    // so the table reaches well past the page damaged below.
    OpenWith(
        L"CREATE TABLE t(n INTEGER, s TEXT);"
        L"WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000)"
        L" INSERT INTO t SELECT i, printf('%0200d', i) FROM k;");
    m_session.Reset();
    m_source.Reset();
    {
        // Page 4 of 4096 bytes lies inside the table's data.
        std::fstream file(m_path.c_str(), std::ios::binary | std::ios::in | std::ios::out);
        // Pages are numbered from 1, so page 4 starts at 3 * 4096 = 12288.
        file.seekp(3 * 4096);
        std::string garbage(4096, static_cast<char>(0xA5));
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    m_source = OpenByClsid(m_path);
    ASSERT_TRUE(m_source);
    m_session = CreateSession(m_source.Get());
    ComPtr<IRowset> rowset;
    // Opening must still succeed, because the schema on page 1 is intact; the damage may only show
    // once rows are fetched.
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    HRESULT hr = S_OK;
    // The limit lies above the 2000 rows, so it is not what ends a normal walk. Running through to
    // the end would leave DB_S_ENDOFROWSET in hr and fail the check below.
    for (int guard = 0; guard < 5000 && hr == S_OK; ++guard) {
        HROW row = DB_NULL_HROW;
        HROW* rows = &row;
        DBCOUNTITEM obtained = 0;
        hr = rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &rows);
        if (obtained) rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT));
}

TEST_F(Safety, ReadOnlyModeRefusesWrites) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);");
    ComPtr<IDBInitialize> init;
    ASSERT_EQ(CoCreateInstance(CLSID_OrvaneSQLite, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                               reinterpret_cast<void**>(init.Put())),
              S_OK);
    ComPtr<IDBProperties> props;
    ASSERT_EQ(init->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put())), S_OK);
    DBPROP prop[2] = {};
    prop[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop[0].vValue.vt = VT_BSTR;
    prop[0].vValue.bstrVal = SysAllocString(m_path.c_str());
    prop[1].dwPropertyID = DBPROP_INIT_MODE;
    prop[1].vValue.vt = VT_I4;
    prop[1].vValue.lVal = DB_MODE_READ;
    DBPROPSET set{prop, 2, DBPROPSET_DBINIT};
    // The mode has to be set before Initialize, which opens the file. OpenByClsid has no parameter
    // for it, so the steps are spelled out here.
    ASSERT_EQ(props->SetProperties(1, &set), S_OK);
    VariantClear(&prop[0].vValue);
    ASSERT_EQ(init->Initialize(), S_OK);
    ComPtr<IOpenRowset> session = CreateSession(init.Get());
    EXPECT_EQ(Execute(session.Get(), L"INSERT INTO t VALUES (2)"), DB_SEC_E_PERMISSIONDENIED);
    // The first, writable connection had inserted one row, and the refused insert must not have
    // added a second.
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT count(*) FROM t;"), "1\n");
}

TEST_F(Safety, MissingDataSourceAndLockedFileReportErrors) {
    ComPtr<IDBInitialize> init;
    ASSERT_EQ(CoCreateInstance(CLSID_OrvaneSQLite, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                               reinterpret_cast<void**>(init.Put())),
              S_OK);
    // No data source property was set, so there is nothing to open.
    EXPECT_TRUE(FAILED(init->Initialize()));

    OpenWith(L"CREATE TABLE t(n INTEGER);");
    ComPtr<IDBInitialize> other = OpenByClsid(m_path);
    ASSERT_TRUE(other);
    ComPtr<IOpenRowset> otherSession = CreateSession(other.Get());
    ComPtr<ITransactionLocal> holder;
    ASSERT_EQ(otherSession->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(holder.Put())), S_OK);
    // The transaction writes nothing itself; having started is enough to keep the other connection
    // from writing.
    ASSERT_EQ(holder->StartTransaction(ISOLATIONLEVEL_SERIALIZABLE, 0, nullptr, nullptr), S_OK);
    // The writer waits its connect timeout (5 s by default), then gives up cleanly.
    EXPECT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1)"), DB_E_RESOURCELOCKED);
    ASSERT_EQ(holder->Abort(nullptr, FALSE, FALSE), S_OK);
    // The same statement works as soon as the lock is gone, so the failed attempt left the session
    // usable.
    EXPECT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1)"), S_OK);
}

// With IRowsetUpdate, SetData only records the change in the rowset and Update writes it to the
// file. That lets the other connection take the lock in between.
TEST_F(Safety, DeferredChangesBlockedByAnotherWriterStayPending) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetUpdate> update;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetUpdate}, rowset, IID_IRowsetUpdate, update), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    row.Set<LONG>(0, 2);
    ASSERT_EQ(update->SetData(h, accessor, row.Data()), S_OK);

    ComPtr<IDBInitialize> other = OpenByClsid(m_path);
    ComPtr<IOpenRowset> otherSession = CreateSession(other.Get());
    ComPtr<ITransactionLocal> holder;
    ASSERT_EQ(otherSession->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(holder.Put())), S_OK);
    ASSERT_EQ(holder->StartTransaction(ISOLATIONLEVEL_SERIALIZABLE, 0, nullptr, nullptr), S_OK);
    // A row count of 0 with no handles means all pending rows. The only one cannot be written, so
    // the call reports an error instead of partial success.
    EXPECT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, nullptr, nullptr, nullptr), DB_E_ERRORSOCCURRED);
    DBPENDINGSTATUS status = 0;
    ASSERT_EQ(update->GetRowStatus(DB_NULL_HCHAPTER, 1, &h, &status), S_OK);
    EXPECT_EQ(status, DBPENDINGSTATUS_CHANGED);

    ASSERT_EQ(holder->Abort(nullptr, FALSE, FALSE), S_OK);
    // There is no new SetData before this call, so the 2 that reaches the file is the change kept
    // from the failed attempt.
    EXPECT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, nullptr, nullptr, nullptr), S_OK);
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
    rowset.Reset();
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT n FROM t;"), "2\n");
}

// A second process inserts a row, signals the event and is then killed, so it gets no chance to
// close the database in an orderly way. The row it reported must still be there.
TEST_F(Safety, InsertReportedDoneSurvivesTheProcessBeingKilled) {
    OpenWith(L"CREATE TABLE t(n INTEGER);");
    std::wstring eventName = L"sqliteprov-reported-" + std::to_wstring(GetCurrentProcessId());
    // The event exists before the process starts, so the child can open it by the name on its
    // command line. It is a manual-reset event and stays signaled once set.
    rovezo::UniqueHandle reported(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    std::wstring command = L"\"" + testing_support::TestFolder() + L"\\sqliteprov_insert_and_hang.exe\" \"" + m_path +
                           L"\" " + eventName;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer and not a
    // constant pointer.
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    // Waiting on the process as well means that a child ending early gives a different result and
    // fails the check at once, not after 30 seconds.
    HANDLE waits[2] = {reported.Get(), process.Get()};
    ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 30000), WAIT_OBJECT_0);
    TerminateProcess(process.Get(), 9);
    // TerminateProcess returns before the process is gone; its file handles and locks are released
    // only when it has ended.
    WaitForSingleObject(process.Get(), 10000);

    EXPECT_EQ(RunHostSqlite(m_path, "PRAGMA integrity_check; SELECT n FROM t;"), "ok\n4711\n");
}

TEST_F(Safety, ProviderAndHostProgramReadEachOthersFiles) {
    OpenWith(L"CREATE TABLE t(n INTEGER, s TEXT, d DATE);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetChange> change;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetChange}, rowset, IID_IRowsetChange, change), S_OK);
    // 102 bytes hold 50 UTF-16 characters and the terminator.
    RowBuffer row({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 102, 2}, {DBTYPE_DATE, 8, 3}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    row.Set<LONG>(0, 7);
    row.SetText(1, L"Zo\u00eb \u00e5");
    row.Set<double>(2, 1.5);
    ASSERT_EQ(change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr), S_OK);
    // The host prints UTF-8, so the two accented letters appear as two bytes each. The typeof
    // column shows that the date was stored as the number 1.5 and not as text.
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT n, s, d, typeof(d) FROM t;"), "7|Zo\xc3\xab \xc3\xa5|1.5|real\n");

    rowset.Reset();
    EXPECT_EQ(RunHostSqlite(m_path, "INSERT INTO t VALUES (8, 'caf\xc3\xa9', 0.25);"), "");
    ComPtr<IRowset> reread;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", reread), S_OK);
    // The buffer is reused, but the new rowset needs an accessor of its own.
    accessor = row.CreateAccessor(reread.Get());
    // Skipping one row passes the 7 inserted through the provider and reaches the 8 written by the
    // host.
    HROW h = NextRow(reread.Get(), 1);
    ASSERT_NE(h, DB_NULL_HROW);
    ASSERT_EQ(reread->GetData(h, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 8);
    EXPECT_EQ(row.Text(1), L"caf\u00e9");
    EXPECT_DOUBLE_EQ(row.Value<double>(2), 0.25);
    reread->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace sqliteprov_test
