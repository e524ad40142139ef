// What a change is part of: each session its own transaction, a command's text whole
// or not at all, and deferred changes that stay pending until the file holds them.
#include "ProviderFixture.h"

#include <transact.h>

#include "HostSqlite.h"

namespace sqliteprov_test {
namespace {

// Short waits for a held file, so that refused writes fail fast.
constexpr LONG kTimeoutSeconds = 1;

ComPtr<ITransactionLocal> TransactionOf(IOpenRowset* session) {
    ComPtr<ITransactionLocal> transaction;
    session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put()));
    return transaction;
}

HRESULT Start(ITransactionLocal* transaction) {
    return transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr);
}

class Scope : public ProviderTest {
protected:
    std::string Numbers() { return RunHostSqlite(m_path, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n);"); }
};

TEST_F(Scope, SessionsOfOneDataSourceCommitAndAbortApart) {
    OpenWith(L"CREATE TABLE t(n INTEGER);", kTimeoutSeconds);
    ComPtr<IOpenRowset> other = CreateSession(m_source.Get());
    ASSERT_TRUE(other);
    ComPtr<ITransactionLocal> a = TransactionOf(m_session.Get());
    ComPtr<ITransactionLocal> b = TransactionOf(other.Get());

    ASSERT_EQ(Start(a.Get()), S_OK);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1)"), S_OK);
    // B is not inside A's transaction: it waits for A's write, then gives up.
    EXPECT_EQ(Execute(other.Get(), L"INSERT INTO t VALUES (2)"), DB_E_RESOURCELOCKED);
    EXPECT_EQ(Start(b.Get()), DB_E_RESOURCELOCKED);
    EXPECT_EQ(b->Commit(FALSE, XACTTC_SYNC, 0), XACT_E_NOTRANSACTION);
    ASSERT_EQ(a->Abort(nullptr, FALSE, FALSE), S_OK);
    EXPECT_EQ(Numbers(), "\n");

    ASSERT_EQ(Execute(other.Get(), L"INSERT INTO t VALUES (2)"), S_OK);
    ASSERT_EQ(Start(a.Get()), S_OK);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (3)"), S_OK);
    ASSERT_EQ(a->Commit(FALSE, XACTTC_SYNC, 0), S_OK);
    ASSERT_EQ(Start(b.Get()), S_OK);
    ASSERT_EQ(Execute(other.Get(), L"INSERT INTO t VALUES (4)"), S_OK);
    // A's Abort has nothing of B's to undo.
    EXPECT_EQ(a->Abort(nullptr, FALSE, FALSE), XACT_E_NOTRANSACTION);
    ASSERT_EQ(b->Abort(nullptr, FALSE, FALSE), S_OK);
    ASSERT_EQ(Start(b.Get()), S_OK);
    ASSERT_EQ(Execute(other.Get(), L"INSERT INTO t VALUES (5)"), S_OK);
    ASSERT_EQ(b->Commit(FALSE, XACTTC_SYNC, 0), S_OK);
    EXPECT_EQ(Numbers(), "2,3,5\n");
}

TEST_F(Scope, TextOfSeveralStatementsIsAppliedWholeOrNotAtAll) {
    OpenWith(L"CREATE TABLE t(n INTEGER); CREATE TABLE u(n INTEGER NOT NULL);");
    const struct {
        const wchar_t* text;
        HRESULT expected;
        const char* numbers;   // t afterwards
        const wchar_t* error;  // SQLite's message in the error object
        // clang-format off
    } cases[] = {
        {L"INSERT INTO t VALUES (1); INSERT INTO nowhere VALUES (2);", DB_E_ERRORSINCOMMAND, "\n", L"no such table: nowhere"},
        {L"INSERT INTO t VALUES (1); INSERT INTO u VALUES (NULL);", DB_E_INTEGRITYVIOLATION, "\n",
         L"NOT NULL constraint failed: u.n"},
        {L"INSERT INTO t VALUES (1); SELEC 2;", DB_E_ERRORSINCOMMAND, "\n", L"near \"SELEC\": syntax error"},
        {L"INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (2); COMMIT;", DB_E_ERRORSINCOMMAND, "\n",
         L"cannot start a transaction within a transaction"},
        // Later statements see what earlier ones made.
        {L"CREATE TABLE v(n); INSERT INTO v VALUES (7); INSERT INTO t SELECT n FROM v; DROP TABLE v;", S_OK, "7\n", L""},
        {L"INSERT INTO t VALUES (8); -- a comment after the last statement\n ;", S_OK, "7,8\n", L""},
        // One statement is its own: transaction control included.
        {L"BEGIN", S_OK, "7,8\n", L""},
        {L"INSERT INTO t VALUES (9)", S_OK, "7,8\n", L""},
        {L"ROLLBACK", S_OK, "7,8\n", L""},
    };
    // clang-format on
    for (const auto& c : cases) {
        TakeErrorText();
        EXPECT_EQ(Execute(m_session.Get(), c.text), c.expected) << static_cast<const void*>(c.text);
        EXPECT_EQ(TakeErrorText(), c.error) << static_cast<const void*>(c.text);
        EXPECT_EQ(Numbers(), c.numbers) << static_cast<const void*>(c.text);
    }
}

TEST_F(Scope, FailedCommandInsideATransactionLeavesTheTransactionsEarlierWork) {
    OpenWith(L"CREATE TABLE t(n INTEGER);");
    ComPtr<ITransactionLocal> transaction = TransactionOf(m_session.Get());
    ASSERT_EQ(Start(transaction.Get()), S_OK);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1)"), S_OK);
    EXPECT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (2); INSERT INTO nowhere VALUES (3);"),
              DB_E_ERRORSINCOMMAND);
    ASSERT_EQ(transaction->Commit(FALSE, XACTTC_SYNC, 0), S_OK);
    EXPECT_EQ(Numbers(), "1\n");
}

// Another connection's reader keeps the file's read lock, so the commit of Update fails
// after the statements inside it have all succeeded.
TEST_F(Scope, UpdateWhoseCommitFailsKeepsEveryChangePendingForARetry) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1),(2),(3);", kTimeoutSeconds);
    ComPtr<IRowset> rowset;
    ComPtr<IRowsetUpdate> update;
    ASSERT_EQ(OpenTableAs(m_session.Get(), L"t", {DBPROP_IRowsetUpdate}, rowset, IID_IRowsetUpdate, update), S_OK);
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW rows[3] = {NextRow(rowset.Get()), NextRow(rowset.Get()), DB_NULL_HROW};
    row.Set<LONG>(0, 10);
    ASSERT_EQ(update->SetData(rows[0], accessor, row.Data()), S_OK);
    ASSERT_EQ(update->DeleteRows(DB_NULL_HCHAPTER, 1, &rows[1], nullptr), S_OK);
    row.Set<LONG>(0, 4);
    ASSERT_EQ(update->InsertRow(DB_NULL_HCHAPTER, accessor, row.Data(), &rows[2]), S_OK);
    const DBPENDINGSTATUS pending[3] = {DBPENDINGSTATUS_CHANGED, DBPENDINGSTATUS_DELETED, DBPENDINGSTATUS_NEW};

    ComPtr<IDBInitialize> readerSource = OpenByClsid(m_path);
    ASSERT_TRUE(readerSource);
    ComPtr<IOpenRowset> readerSession = CreateSession(readerSource.Get());
    ComPtr<IRowset> reader;
    ASSERT_EQ(OpenTable(readerSession.Get(), L"t", reader), S_OK);
    HROW held = NextRow(reader.Get());
    ASSERT_NE(held, DB_NULL_HROW);

    for (int attempt = 0; attempt < 2; ++attempt) {
        DBCOUNTITEM count = 0;
        HROW* reported = nullptr;
        DBROWSTATUS* statuses = nullptr;
        TakeErrorText();
        EXPECT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, &count, &reported, &statuses), DB_E_ERRORSOCCURRED);
        EXPECT_EQ(TakeErrorText(), L"database is locked");
        ASSERT_EQ(count, 3u);
        for (DBCOUNTITEM i = 0; i < count; ++i) EXPECT_EQ(statuses[i], DBROWSTATUS_E_FAIL);
        rowset->ReleaseRows(count, reported, nullptr, nullptr, nullptr);
        CoTaskMemFree(reported);
        CoTaskMemFree(statuses);
        DBPENDINGSTATUS status[3] = {};
        ASSERT_EQ(update->GetRowStatus(DB_NULL_HCHAPTER, 3, rows, status), S_OK);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(status[i], pending[i]) << "row " << i << ", attempt " << attempt;
        ASSERT_EQ(rowset->GetData(rows[2], accessor, row.Data()), S_OK);
        EXPECT_EQ(row.Value<LONG>(0), 4);
        EXPECT_EQ(Numbers(), "1,2,3\n");
    }

    reader->ReleaseRows(1, &held, nullptr, nullptr, nullptr);
    reader.Reset();
    EXPECT_EQ(update->Update(DB_NULL_HCHAPTER, 0, nullptr, nullptr, nullptr, nullptr), S_OK);
    DBPENDINGSTATUS status[3] = {};
    EXPECT_EQ(update->GetRowStatus(DB_NULL_HCHAPTER, 2, rows + 1, status), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(status[0], DBPENDINGSTATUS_INVALIDROW);
    EXPECT_EQ(status[1], DBPENDINGSTATUS_UNCHANGED);
    ASSERT_EQ(rowset->GetData(rows[2], accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 4);
    rowset->ReleaseRows(3, rows, nullptr, nullptr, nullptr);
    rowset.Reset();
    EXPECT_EQ(Numbers(), "3,4,10\n");
}

// In rollback-journal mode (the default for a file), a reader stops a commit: another
// session of the data source streaming a result keeps its read lock.
TEST_F(Scope, CommitThatCannotGetTheFileAbortsAndHoldsNothing) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1), (2);", kTimeoutSeconds);
    ASSERT_EQ(Execute(m_session.Get(), L"PRAGMA journal_mode=DELETE"), S_OK);
    ComPtr<IOpenRowset> readerSession = CreateSession(m_source.Get());
    ASSERT_TRUE(readerSession);
    ComPtr<ITransactionLocal> transaction = TransactionOf(m_session.Get());
    for (BOOL retaining : {FALSE, TRUE}) {
        HRESULT hr = E_FAIL;
        ComPtr<IRowset> reader = Query(readerSession.Get(), L"SELECT n FROM t", hr);
        ASSERT_EQ(hr, S_OK);
        HROW held = NextRow(reader.Get());
        ASSERT_NE(held, DB_NULL_HROW);
        ASSERT_EQ(Start(transaction.Get()), S_OK);
        ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (3)"), S_OK);

        TakeErrorText();
        EXPECT_EQ(transaction->Commit(retaining, XACTTC_SYNC, 0), XACT_E_COMMITFAILED) << retaining;
        EXPECT_EQ(TakeErrorText(), L"database is locked");
        XACTTRANSINFO info{};
        EXPECT_EQ(transaction->GetTransactionInfo(&info), XACT_E_NOTRANSACTION);
        // Nothing of the session holds the file: a fresh data source opens it while the
        // reader still reads.
        HRESULT opened = E_FAIL;
        OpenByClsid(m_path, &opened, kTimeoutSeconds);
        EXPECT_EQ(opened, S_OK);
        reader->ReleaseRows(1, &held, nullptr, nullptr, nullptr);
        reader.Reset();
        EXPECT_EQ(Numbers(), "1,2\n");
    }
    ASSERT_EQ(Start(transaction.Get()), S_OK);
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (4)"), S_OK);
    ASSERT_EQ(transaction->Commit(FALSE, XACTTC_SYNC, 0), S_OK);
    EXPECT_EQ(Numbers(), "1,2,4\n");
}

}  // namespace
}  // namespace sqliteprov_test
