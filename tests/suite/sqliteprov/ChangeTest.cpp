// Changing rows: at once, deferred until Update, and inside transactions.
#include "ProviderFixture.h"

#include <transact.h>

#include <limits>

#include "HostSqlite.h"

namespace sqliteprov_test {
namespace {

class Change : public ProviderTest {
protected:
    // The values of column 1 in rowid order, read through a fresh rowset.
    std::vector<LONG> Numbers() {
        std::vector<LONG> out;
        ComPtr<IRowset> rowset;
        if (FAILED(OpenTable(m_session.Get(), L"t", rowset))) return out;
        RowBuffer row({{DBTYPE_I4, 4, 1}});
        HACCESSOR accessor = row.CreateAccessor(rowset.Get());
        for (HROW h; (h = NextRow(rowset.Get())) != DB_NULL_HROW;) {
            rowset->GetData(h, accessor, row.Data());
            out.push_back(row.Status(0) == DBSTATUS_S_ISNULL ? -1 : row.Value<LONG>(0));
            rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
        }
        return out;
    }
};

TEST_F(Change, InsertChangeAndDeleteAtOnce) {
    OpenWith(L"CREATE TABLE t(n INTEGER, s TEXT);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetChange> change;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetChange}, rowset, IID_IRowsetChange, change), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 102, 2}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    for (LONG n : {1, 2, 3}) {
        row.Set<LONG>(0, n);
        row.SetText(1, L"row");
        ASSERT_EQ(change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr), S_OK);
    }
    EXPECT_EQ(Numbers(), (std::vector<LONG>{1, 2, 3}));

    HROW first = NextRow(rowset.Get());
    row.Set<LONG>(0, 10);
    row.SetNull(1);
    ASSERT_EQ(change->SetData(first, accessor, row.Data()), S_OK);
    HROW second = NextRow(rowset.Get());
    ASSERT_EQ(change->DeleteRows(DB_NULL_HCHAPTER, 1, &second, nullptr), S_OK);
    EXPECT_EQ(rowset->GetData(second, accessor, row.Data()), DB_E_DELETEDROW);
    EXPECT_EQ(Numbers(), (std::vector<LONG>{10, 3}));
    rowset->ReleaseRows(1, &first, nullptr, nullptr, nullptr);
    rowset->ReleaseRows(1, &second, nullptr, nullptr, nullptr);
}

TEST_F(Change, DeferredChangesWaitForUpdateAndUndoDropsThem) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1),(2);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetUpdate> update;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetUpdate}, rowset, IID_IRowsetUpdate, update), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());

    HROW first = NextRow(rowset.Get());
    row.Set<LONG>(0, 100);
    ASSERT_EQ(update->SetData(first, accessor, row.Data()), S_OK);
    HROW added = DB_NULL_HROW;
    row.Set<LONG>(0, 3);
    ASSERT_EQ(update->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), &added), S_OK);
    DBPENDINGSTATUS status[2] = {};
    HROW both[2] = {first, added};
    ASSERT_EQ(update->GetRowStatus(DB_NULL_HCHAPTER, 2, both, status), S_OK);
    EXPECT_EQ(status[0], DBPENDINGSTATUS_CHANGED);
    EXPECT_EQ(status[1], DBPENDINGSTATUS_NEW);
    DBCOUNTITEM pendingCount = 0;
    HROW* pendingRows = nullptr;
    DBPENDINGSTATUS* pendingStatus = nullptr;
    ASSERT_EQ(
        update->GetPendingRows(DB_NULL_HCHAPTER, DBPENDINGSTATUS_NEW, &pendingCount, &pendingRows, &pendingStatus),
        S_OK);
    ASSERT_EQ(pendingCount, 1u);
    EXPECT_EQ(pendingRows[0], added);
    EXPECT_EQ(pendingStatus[0], DBPENDINGSTATUS_NEW);
    rowset->ReleaseRows(pendingCount, pendingRows, nullptr, nullptr, nullptr);
    CoTaskMemFree(pendingRows);
    CoTaskMemFree(pendingStatus);
    EXPECT_EQ(update->GetPendingRows(DB_NULL_HCHAPTER, DBPENDINGSTATUS_DELETED, &pendingCount, nullptr, nullptr),
              S_FALSE);
    // The pending value is what the row reads; the original is still stored.
    ASSERT_EQ(rowset->GetData(first, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 100);
    ASSERT_EQ(update->GetOriginalData(first, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 1);
    EXPECT_EQ(Numbers(), (std::vector<LONG>{1, 2}));

    ASSERT_EQ(update->Undo(DB_NULL_HCHAPTER, 1, &added, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Numbers(), (std::vector<LONG>{100, 2}));
    ASSERT_EQ(update->GetRowStatus(DB_NULL_HCHAPTER, 1, &first, status), S_OK);
    EXPECT_EQ(status[0], DBPENDINGSTATUS_UNCHANGED);
    rowset->ReleaseRows(1, &first, nullptr, nullptr, nullptr);
    rowset->ReleaseRows(1, &added, nullptr, nullptr, nullptr);
}

TEST_F(Change, DeferredDeleteAndInsertAreSentByUpdate) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1),(2);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetUpdate> update;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetUpdate}, rowset, IID_IRowsetUpdate, update), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW first = NextRow(rowset.Get());
    ASSERT_EQ(update->DeleteRows(DB_NULL_HCHAPTER, 1, &first, nullptr), S_OK);
    row.Set<LONG>(0, 7);
    ASSERT_EQ(update->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr), S_OK);
    EXPECT_EQ(Numbers(), (std::vector<LONG>{1, 2}));
    DBCOUNTITEM sent = 0;
    HROW* rows = nullptr;
    DBROWSTATUS* statuses = nullptr;
    ASSERT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, &sent, &rows, &statuses), S_OK);
    EXPECT_EQ(sent, 2u);
    rowset->ReleaseRows(sent, rows, nullptr, nullptr, nullptr);
    CoTaskMemFree(rows);
    CoTaskMemFree(statuses);
    EXPECT_EQ(Numbers(), (std::vector<LONG>{2, 7}));
    rowset->ReleaseRows(1, &first, nullptr, nullptr, nullptr);
}

TEST_F(Change, TransactionCommitKeepsAndAbortDropsTheChanges) {
    OpenWith(L"CREATE TABLE t(n INTEGER);");
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(m_session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put())), S_OK);
    EXPECT_EQ(transaction->Commit(FALSE, 0, 0), XACT_E_NOTRANSACTION);

    ASSERT_EQ(transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr), XACT_E_XTIONEXISTS);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1)"), S_OK);
    ASSERT_EQ(transaction->Abort(nullptr, FALSE, FALSE), S_OK);
    EXPECT_EQ(Numbers(), std::vector<LONG>{});

    ASSERT_EQ(transaction->StartTransaction(ISOLATIONLEVEL_SERIALIZABLE, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (2)"), S_OK);
    ASSERT_EQ(transaction->Commit(FALSE, 0, 0), S_OK);
    EXPECT_EQ(Numbers(), std::vector<LONG>{2});
}

TEST_F(Change, BadStatusOnWriteChangesNothing) {
    OpenWith(L"CREATE TABLE t(n INTEGER NOT NULL);");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetChange> change;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetChange}, rowset, IID_IRowsetChange, change), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    row.Set<LONG>(0, 1);
    row.Status(0) = DBSTATUS_E_BADACCESSOR;
    EXPECT_EQ(change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(row.Status(0), DBSTATUS_E_BADSTATUS);
    row.SetNull(0);
    EXPECT_EQ(change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(Numbers(), std::vector<LONG>{});
}

}  // namespace
}  // namespace sqliteprov_test

namespace sqliteprov_test {
namespace {

// A record-shaped row written and read back: each of the four record types, nulls
// among them, texts at their full width.
TEST_F(Change, RecordTypesComeBackAsWritten) {
    OpenWith(L"CREATE TABLE t(a INTEGER, b DATE, c DATE, d REAL, e VARCHAR(50), f VARCHAR(254));");
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetChange> change;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetChange, DBPROP_IRowsetIdentity}, rowset,
                          IID_IRowsetChange, change),
              S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1},
                   {DBTYPE_DATE, 8, 2},
                   {DBTYPE_DATE, 8, 3},
                   {DBTYPE_R8, 8, 4},
                   {DBTYPE_WSTR, 102, 5},
                   {DBTYPE_WSTR, 510, 6}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    const std::wstring fifty(50, L'x'), wide(254, L'\u00e9');
    row.Set<LONG>(0, -2147483647 - 1);
    row.SetNull(1);
    row.Set<double>(2, 45123.75);
    row.Set<double>(3, 1.0 / 3.0);
    row.SetText(4, fifty);
    row.SetText(5, wide);
    HROW inserted = DB_NULL_HROW;
    ASSERT_EQ(change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), &inserted), S_OK);

    RowBuffer back({{DBTYPE_I4, 4, 1},
                    {DBTYPE_DATE, 8, 2},
                    {DBTYPE_DATE, 8, 3},
                    {DBTYPE_R8, 8, 4},
                    {DBTYPE_WSTR, 102, 5},
                    {DBTYPE_WSTR, 510, 6}});
    HACCESSOR backAccessor = back.CreateAccessor(rowset.Get());
    HROW fetched = NextRow(rowset.Get());
    ASSERT_EQ(rowset->GetData(fetched, backAccessor, back.Data()), S_OK);
    EXPECT_EQ(back.Value<LONG>(0), -2147483647 - 1);
    EXPECT_EQ(back.Status(1), DBSTATUS_S_ISNULL);
    EXPECT_EQ(back.Value<double>(2), 45123.75);
    EXPECT_EQ(back.Value<double>(3), 1.0 / 3.0);
    EXPECT_EQ(back.Text(4), fifty);
    EXPECT_EQ(back.Status(4), DBSTATUS_S_OK);
    EXPECT_EQ(back.Text(5), wide);
    EXPECT_EQ(back.Length(5), 254 * sizeof(wchar_t));

    // The handle from the insert and the fetched one name the same row.
    ComPtr<IRowsetIdentity> identity;
    ASSERT_EQ(rowset->QueryInterface(IID_IRowsetIdentity, reinterpret_cast<void**>(identity.Put())), S_OK);
    EXPECT_EQ(identity->IsSameRow(inserted, fetched), S_OK);
    rowset->ReleaseRows(1, &inserted, nullptr, nullptr, nullptr);
    rowset->ReleaseRows(1, &fetched, nullptr, nullptr, nullptr);
}

// SQLite keeps no NaN (it stores NULL instead), so one given as a value is refused
// rather than changed; every way of writing a value takes it the same way.
TEST_F(Change, NaNIsRefusedWhereverAValueIsWritten) {
    OpenWith(L"CREATE TABLE t(n INTEGER, r REAL); INSERT INTO t VALUES (1, 0.5);");
    enum class Way { Parameter, InsertRow, SetData, DeferredInsertRow, DeferredSetData };
    for (DBTYPE type : {DBTYPE_R8, DBTYPE_R4, DBTYPE_DATE}) {
        for (Way way : {Way::Parameter, Way::InsertRow, Way::SetData, Way::DeferredInsertRow, Way::DeferredSetData}) {
            RowBuffer row({{DBTYPE_I4, 4, 1}, {type, 8, 2}});
            row.Set<LONG>(0, 2);
            if (type == DBTYPE_R4) row.Set<float>(1, std::numeric_limits<float>::quiet_NaN());
            else row.Set<double>(1, std::numeric_limits<double>::quiet_NaN());
            HRESULT hr = E_FAIL;
            if (way == Way::Parameter) {
                ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"INSERT INTO t VALUES (?, ?)");
                std::vector<DBBINDING> bindings = row.Bindings();
                for (DBBINDING& b : bindings) b.eParamIO = DBPARAMIO_INPUT;
                ComPtr<IAccessor> accessor;
                ASSERT_EQ(command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put())), S_OK);
                HACCESSOR handle = DB_NULL_HACCESSOR;
                ASSERT_EQ(accessor->CreateAccessor(DBACCESSOR_PARAMETERDATA, bindings.size(), bindings.data(),
                                                   row.Size(), &handle, nullptr),
                          S_OK);
                DBPARAMS params{row.Data(), 1, handle};
                hr = command->Execute(nullptr, IID_NULL, &params, nullptr, nullptr);
            } else {
                const bool deferred = way == Way::DeferredInsertRow || way == Way::DeferredSetData;
                ComPtr<IRowset> rowset;
                ComPtr<IRowsetChange> change;
                ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {deferred ? DBPROP_IRowsetUpdate : DBPROP_IRowsetChange},
                                      rowset, IID_IRowsetChange, change),
                          S_OK);
                HACCESSOR accessor = row.CreateAccessor(rowset.Get());
                if (way == Way::InsertRow || way == Way::DeferredInsertRow) {
                    hr = change->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), nullptr);
                } else {
                    HROW first = NextRow(rowset.Get());
                    hr = change->SetData(first, accessor, row.Data());
                    rowset->ReleaseRows(1, &first, nullptr, nullptr, nullptr);
                }
                ComPtr<IRowsetUpdate> update;
                if (deferred &&
                    SUCCEEDED(rowset->QueryInterface(IID_IRowsetUpdate, reinterpret_cast<void**>(update.Put()))))
                    update->Update(DB_NULL_HCHAPTER, 0, nullptr, nullptr, nullptr, nullptr);
            }
            EXPECT_EQ(hr, DB_E_ERRORSOCCURRED) << "type " << type << ", way " << static_cast<int>(way);
            EXPECT_EQ(row.Status(1), DBSTATUS_E_CANTCONVERTVALUE)
                << "type " << type << ", way " << static_cast<int>(way);
            EXPECT_EQ(row.Status(0), DBSTATUS_S_OK);
        }
    }
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT n, r FROM t;"), "1|0.5\n");
}

}  // namespace
}  // namespace sqliteprov_test
