// Error objects: which interfaces of each object leave one, that a failure's carries
// SQLite's message, and that the one found after a call is that call's.
#include "ProviderFixture.h"

#include <transact.h>

namespace sqliteprov_test {
namespace {

class ErrorObjects : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);");
    }
};

HRESULT SupportsErrorInfo(IUnknown* object, REFIID riid) {
    ComPtr<ISupportErrorInfo> support;
    HRESULT hr = object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.Put()));
    return FAILED(hr) ? hr : support->InterfaceSupportsErrorInfo(riid);
}

TEST_F(ErrorObjects, EveryObjectSaysWhichOfItsInterfacesLeaveOne) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT n FROM t");
    HRESULT hr = E_FAIL;
    ComPtr<IRowset> streamed = Query(m_session.Get(), L"SELECT n FROM t", hr);
    ComPtr<IRowset> table;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", table, {DBPROP_IRowsetChange}), S_OK);
    const struct {
        IUnknown* object;
        const IID* iid;
        HRESULT expected;
        // clang-format off
    } cases[] = {
        {m_source.Get(),  &IID_IDBInitialize,          S_OK},
        {m_source.Get(),  &IID_IDBCreateSession,       S_OK},
        {m_source.Get(),  &IID_IDBProperties,          S_FALSE},
        {m_session.Get(), &IID_IOpenRowset,            S_OK},
        {m_session.Get(), &IID_ITransactionLocal,      S_OK},
        {m_session.Get(), &IID_IDBSchemaRowset,        S_OK},
        {m_session.Get(), &IID_IDBCreateCommand,       S_FALSE},
        {command.Get(),   &IID_ICommand,               S_OK},
        {command.Get(),   &IID_ICommandText,           S_OK},
        {command.Get(),   &IID_ICommandPrepare,        S_OK},
        {command.Get(),   &IID_ICommandWithParameters, S_OK},
        {command.Get(),   &IID_ICommandProperties,     S_FALSE},
        {command.Get(),   &IID_IAccessor,              S_FALSE},
        {streamed.Get(),  &IID_IRowset,                S_OK},
        {streamed.Get(),  &IID_IRowsetInfo,            S_FALSE},
        {table.Get(),     &IID_IRowset,                S_OK},
        {table.Get(),     &IID_IRowsetChange,          S_OK},
        // An interface the rowset was not asked for is not one of its own.
        {table.Get(),     &IID_IRowsetUpdate,          S_FALSE},
    };
    // clang-format on
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(SupportsErrorInfo(cases[i].object, *cases[i].iid), cases[i].expected) << "case " << i;
}

TEST_F(ErrorObjects, AFailureLeavesSQLitesMessageAndTheNextCallClearsIt) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"INSERT INTO nowhere VALUES (1)");
    ASSERT_EQ(SupportsErrorInfo(command.Get(), IID_ICommand), S_OK);
    EXPECT_EQ(command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr), DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(TakeErrorText(), L"no such table: nowhere");

    // A call that succeeds leaves none behind, even when an earlier one was never taken.
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(m_session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put())), S_OK);
    EXPECT_EQ(command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr), DB_E_ERRORSINCOMMAND);
    ASSERT_EQ(transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(TakeErrorText(), L"");
    ASSERT_EQ(transaction->Abort(nullptr, FALSE, FALSE), S_OK);
}

}  // namespace
}  // namespace sqliteprov_test
