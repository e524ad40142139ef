// Commands that return rows: every kind of statement that has a result, the rowset
// that reads straight from the statement, the copy made when scrolling is asked for,
// and results made inside a transaction that is then aborted.
#include "ProviderFixture.h"

#include <transact.h>

#include <functional>

#include "HostSqlite.h"

namespace sqliteprov_test {
namespace {

class Command : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        OpenWith(L"CREATE TABLE t(n INTEGER, s TEXT); INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, 'three');");
    }
};

// Column 1 of every row, as text.
std::vector<std::wstring> FirstColumn(IRowset* rowset) {
    std::vector<std::wstring> out;
    RowBuffer row({{DBTYPE_WSTR, 200, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset);
    for (HROW h; (h = NextRow(rowset)) != DB_NULL_HROW;) {
        rowset->GetData(h, accessor, row.Data());
        out.push_back(row.Status(0) == DBSTATUS_S_OK ? row.Text(0) : L"status " + std::to_wstring(row.Status(0)));
        rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
    }
    return out;
}

TEST_F(Command, EveryStatementWithAResultGivesItsRows) {
    const struct {
        const wchar_t* sql;
        std::vector<std::wstring> rows;
        const char* table;  // t's numbers afterwards
    } cases[] = {
        {L"SELECT s FROM t WHERE n > 1 ORDER BY n", {L"two", L"three"}, "1,2,3\n"},
        {L"WITH r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 3) SELECT x FROM r",
         {L"1", L"2", L"3"},
         "1,2,3\n"},
        {L"VALUES ('a'), ('b')", {L"a", L"b"}, "1,2,3\n"},
        {L"PRAGMA integrity_check", {L"ok"}, "1,2,3\n"},
        {L"SELECT s FROM t WHERE 0", {}, "1,2,3\n"},
        {L"INSERT INTO t VALUES (4, 'four'), (5, 'five') RETURNING s", {L"four", L"five"}, "1,2,3,4,5\n"},
        {L"UPDATE t SET n = n * 10 WHERE n > 3 RETURNING n", {L"40", L"50"}, "1,2,3,40,50\n"},
        {L"DELETE FROM t WHERE n > 3 RETURNING s", {L"four", L"five"}, "1,2,3\n"},
    };
    for (const auto& c : cases) {
        HRESULT hr = E_FAIL;
        ComPtr<IRowset> rowset = Query(m_session.Get(), c.sql, hr);
        ASSERT_EQ(hr, S_OK) << static_cast<const void*>(c.sql);
        EXPECT_EQ(FirstColumn(rowset.Get()), c.rows) << static_cast<const void*>(c.sql);
        rowset.Reset();
        // What a statement changed is in the file once Execute returns.
        EXPECT_EQ(RunHostSqlite(m_path, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n);"), c.table);
    }
}

TEST_F(Command, ExpressionColumnsTakeTheTypeOfTheirValue) {
    ASSERT_EQ(Execute(m_session.Get(), L"CREATE TABLE u(i INTEGER, x); INSERT INTO u VALUES (7, 2.5)"), S_OK);
    HRESULT hr = E_FAIL;
    ComPtr<IRowset> rowset = Query(m_session.Get(), L"SELECT count(*), max(i), i + 1, x, 'a' || i, i FROM u", hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<IColumnsInfo> info;
    ASSERT_EQ(rowset->QueryInterface(IID_IColumnsInfo, reinterpret_cast<void**>(info.Put())), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* names = nullptr;
    ASSERT_EQ(info->GetColumnInfo(&count, &columns, &names), S_OK);
    std::vector<DBTYPE> types;
    for (DBORDINAL i = 0; i < count; ++i) types.push_back(columns[i].wType);
    CoTaskMemFree(columns);
    CoTaskMemFree(names);
    EXPECT_EQ(types, (std::vector<DBTYPE>{DBTYPE_I8, DBTYPE_I8, DBTYPE_I8, DBTYPE_R8, DBTYPE_WSTR, DBTYPE_I4}));

    // Each reads in its own type and in the types a consumer commonly binds.
    RowBuffer row({{DBTYPE_I4, 4, 1},
                   {DBTYPE_I8, 8, 2},
                   {DBTYPE_WSTR, 40, 3},
                   {DBTYPE_R8, 8, 4},
                   {DBTYPE_WSTR, 40, 5},
                   {DBTYPE_I4, 4, 6}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 1);
    EXPECT_EQ(row.Value<LONGLONG>(1), 7);
    EXPECT_EQ(row.Text(2), L"8");
    EXPECT_EQ(row.Value<double>(3), 2.5);
    EXPECT_EQ(row.Text(4), L"a7");
    EXPECT_EQ(row.Value<LONG>(5), 7);
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

TEST_F(Command, StreamedRowsetMovesForwardAndHeldRowsKeepTheirValues) {
    HRESULT hr = E_FAIL;
    ComPtr<IRowset> rowset = Query(m_session.Get(), L"SELECT n, s FROM t ORDER BY n", hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<IRowsetLocate> locate;
    EXPECT_EQ(rowset->QueryInterface(IID_IRowsetLocate, reinterpret_cast<void**>(locate.Put())), E_NOINTERFACE);
    RowBuffer row({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 40, 2}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());

    HROW first = NextRow(rowset.Get());
    HROW rest[2] = {};
    HROW* out = rest;
    DBCOUNTITEM obtained = 0;
    ASSERT_EQ(rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 2, &obtained, &out), S_OK);
    ASSERT_EQ(obtained, 2u);
    HROW held[3] = {first, rest[0], rest[1]};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rowset->GetData(held[i], accessor, row.Data()), S_OK);
        EXPECT_EQ(row.Value<LONG>(0), i + 1);
    }
    EXPECT_EQ(NextRow(rowset.Get()), DB_NULL_HROW);
    ASSERT_EQ(rowset->GetData(held[1], accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Text(1), L"two");
    EXPECT_EQ(rowset->GetNextRows(DB_NULL_HCHAPTER, -1, 1, &obtained, &out), DB_E_CANTSCROLLBACKWARDS);
    EXPECT_EQ(rowset->GetNextRows(DB_NULL_HCHAPTER, 0, -1, &obtained, &out), DB_E_CANTFETCHBACKWARDS);
    rowset->ReleaseRows(3, held, nullptr, nullptr, nullptr);
    EXPECT_EQ(rowset->GetData(held[0], accessor, row.Data()), DB_E_BADROWHANDLE);

    EXPECT_EQ(rowset->RestartPosition(DB_NULL_HCHAPTER), DB_S_COMMANDREEXECUTED);
    // Skipping moves past rows without handing them out.
    HROW third = NextRow(rowset.Get(), 2);
    ASSERT_EQ(rowset->GetData(third, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 3);
    rowset->ReleaseRows(1, &third, nullptr, nullptr, nullptr);
}

TEST_F(Command, ScrollingAskedForGivesACopyWithBookmarks) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT n FROM t ORDER BY n DESC");
    ComPtr<ICommandProperties> properties;
    ASSERT_EQ(command->QueryInterface(IID_ICommandProperties, reinterpret_cast<void**>(properties.Put())), S_OK);
    RowsetProperties scroll({DBPROP_IRowsetScroll});
    ASSERT_EQ(properties->SetProperties(scroll.Count(), scroll.Sets()), S_OK);
    RowsetProperties change({DBPROP_IRowsetChange});
    EXPECT_EQ(properties->SetProperties(change.Count(), change.Sets()), DB_E_ERRORSOCCURRED);
    ComPtr<IRowsetScroll> rowset;
    ASSERT_EQ(
        command->Execute(nullptr, IID_IRowsetScroll, nullptr, nullptr, reinterpret_cast<IUnknown**>(rowset.Put())),
        S_OK);
    DBCOUNTITEM position = 0, rows = 0;
    ASSERT_EQ(rowset->GetApproximatePosition(DB_NULL_HCHAPTER, 0, nullptr, &position, &rows), S_OK);
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(FirstColumn(rowset.Get()), (std::vector<std::wstring>{L"3", L"2", L"1"}));
    BYTE last = DBBMK_LAST;
    HROW h = DB_NULL_HROW;
    HROW* out = &h;
    DBCOUNTITEM obtained = 0;
    ASSERT_EQ(rowset->GetRowsAt(0, DB_NULL_HCHAPTER, 1, &last, 0, 1, &obtained, &out), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 1);
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);

    // Asking by interface alone gives the copy too.
    ComPtr<ICommandText> plain = MakeCommand(m_session.Get(), L"SELECT n FROM t");
    ComPtr<IRowsetLocate> located;
    EXPECT_EQ(plain->Execute(nullptr, IID_IRowsetLocate, nullptr, nullptr, reinterpret_cast<IUnknown**>(located.Put())),
              S_OK);
}

TEST_F(Command, ResultsMadeInsideATransactionOutliveItsAbort) {
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(m_session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put())), S_OK);
    ASSERT_EQ(transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr), S_OK);
    HRESULT hr = E_FAIL;
    ComPtr<IRowset> streamed = Query(m_session.Get(), L"SELECT s FROM t ORDER BY n", hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT s FROM t ORDER BY n");
    ComPtr<IRowset> copied;
    ASSERT_EQ(
        command->Execute(nullptr, IID_IRowsetLocate, nullptr, nullptr, reinterpret_cast<IUnknown**>(copied.Put())),
        S_OK);
    ComPtr<IRowsetInfo> info;
    ASSERT_EQ(streamed->QueryInterface(IID_IRowsetInfo, reinterpret_cast<void**>(info.Put())), S_OK);
    EXPECT_EQ(BoolProperty(info.Get(), DBPROPSET_ROWSET, DBPROP_ABORTPRESERVE), VARIANT_TRUE);

    ASSERT_EQ(transaction->Abort(nullptr, FALSE, FALSE), S_OK);
    const std::vector<std::wstring> all = {L"one", L"two", L"three"};
    EXPECT_EQ(FirstColumn(streamed.Get()), all);
    EXPECT_EQ(FirstColumn(copied.Get()), all);
}

TEST_F(Command, TextParametersPreparationAndPropertiesStayWhileARowsetOfItIsOpen) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT n FROM t ORDER BY n");
    ComPtr<ICommandPrepare> prepare;
    ComPtr<ICommandWithParameters> parameters;
    ComPtr<ICommandProperties> properties;
    ASSERT_EQ(command->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put())), S_OK);
    ASSERT_EQ(command->QueryInterface(IID_ICommandWithParameters, reinterpret_cast<void**>(parameters.Put())), S_OK);
    ASSERT_EQ(command->QueryInterface(IID_ICommandProperties, reinterpret_cast<void**>(properties.Put())), S_OK);
    RowsetProperties scroll({DBPROP_IRowsetScroll});
    DB_UPARAMS ordinal = 1;
    DBPARAMBINDINFO bind{};
    bind.pwszDataSourceType = const_cast<wchar_t*>(L"DBTYPE_I4");
    bind.dwFlags = DBPARAMFLAGS_ISINPUT;
    const std::function<HRESULT()> changes[] = {
        [&] { return command->SetCommandText(DBGUID_DEFAULT, L"SELECT s FROM t ORDER BY n"); },
        [&] { return prepare->Prepare(0); },
        [&] { return prepare->Unprepare(); },
        [&] { return parameters->SetParameterInfo(1, &ordinal, &bind); },
        [&] { return properties->SetProperties(scroll.Count(), scroll.Sets()); },
    };
    // Both kinds of rowset a command gives hold it.
    for (REFIID riid : {IID_IRowset, IID_IRowsetLocate}) {
        ComPtr<IRowset> open;
        ASSERT_EQ(command->Execute(nullptr, riid, nullptr, nullptr, reinterpret_cast<IUnknown**>(open.Put())), S_OK);
        for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i)
            EXPECT_EQ(changes[i](), DB_E_OBJECTOPEN) << "change " << i;
        // Another Execute runs the text the command had.
        ComPtr<IRowset> again;
        ASSERT_EQ(command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(again.Put())),
                  S_OK);
        EXPECT_EQ(FirstColumn(again.Get()), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    }
    for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i) EXPECT_EQ(changes[i](), S_OK) << "change " << i;
    ASSERT_EQ(command->SetCommandText(DBGUID_DEFAULT, L"SELECT s FROM t ORDER BY n"), S_OK);
    ComPtr<IRowset> changed;
    ASSERT_EQ(command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(changed.Put())),
              S_OK);
    EXPECT_EQ(FirstColumn(changed.Get()), (std::vector<std::wstring>{L"one", L"two", L"three"}));
}

// A streamed rowset and a table's read the file as they go, on the session's
// connection, so what other commands change meanwhile may show; a copy shows nothing.
TEST_F(Command, RowsetsSayWhetherOthersChangesShow) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT n FROM t");
    ComPtr<IRowset> streamed, copied, table;
    ASSERT_EQ(command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(streamed.Put())),
              S_OK);
    ASSERT_EQ(
        command->Execute(nullptr, IID_IRowsetLocate, nullptr, nullptr, reinterpret_cast<IUnknown**>(copied.Put())),
        S_OK);
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", table), S_OK);
    const struct {
        IRowset* rowset;
        VARIANT_BOOL shows;
    } cases[] = {{streamed.Get(), VARIANT_TRUE}, {table.Get(), VARIANT_TRUE}, {copied.Get(), VARIANT_FALSE}};
    for (const auto& c : cases) {
        ComPtr<IRowsetInfo> info;
        ASSERT_EQ(c.rowset->QueryInterface(IID_IRowsetInfo, reinterpret_cast<void**>(info.Put())), S_OK);
        for (DBPROPID id : {DBPROP_OTHERINSERT, DBPROP_OTHERUPDATEDELETE}) {
            DBPROPIDSET idSet{&id, 1, DBPROPSET_ROWSET};
            ULONG count = 0;
            DBPROPSET* sets = nullptr;
            ASSERT_EQ(info->GetProperties(1, &idSet, &count, &sets), S_OK) << id;
            EXPECT_EQ(sets[0].rgProperties[0].vValue.boolVal, c.shows) << id;
            CoTaskMemFree(sets[0].rgProperties);
            CoTaskMemFree(sets);
        }
    }
}

}  // namespace
}  // namespace sqliteprov_test
