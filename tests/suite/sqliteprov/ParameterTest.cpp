// Commands with "?" parameters: parameter accessors, several parameter sets in one
// Execute, what the command tells of its parameters and columns once prepared.
#include "ProviderFixture.h"

#include <atomic>
#include <thread>

#include "HostSqlite.h"

namespace sqliteprov_test {
namespace {

class Parameters : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        OpenWith(L"CREATE TABLE t(n INTEGER, s TEXT);");
    }
    std::string Rows() { return RunHostSqlite(m_path, "SELECT n, s FROM t ORDER BY n;"); }
};

// A parameter accessor with the buffer's layout; its bindings are input parameters.
HACCESSOR ParameterAccessor(ICommandText* command, RowBuffer& layout, DBBINDSTATUS* statuses = nullptr,
                            HRESULT* result = nullptr, DBPARAMIO io = DBPARAMIO_INPUT) {
    std::vector<DBBINDING> bindings = layout.Bindings();
    for (DBBINDING& b : bindings) b.eParamIO = io;
    ComPtr<IAccessor> accessor;
    HACCESSOR handle = DB_NULL_HACCESSOR;
    command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()));
    HRESULT hr = accessor->CreateAccessor(DBACCESSOR_PARAMETERDATA, bindings.size(), bindings.data(), layout.Size(),
                                          &handle, statuses);
    if (result) *result = hr;
    return handle;
}

// Parameter sets one after another, each laid out as the row buffer.
struct ParameterSets {
    std::vector<BYTE> data;
    void Add(RowBuffer& set) { data.insert(data.end(), set.Data(), set.Data() + set.Size()); }
};

TEST_F(Parameters, SeveralSetsInOneExecuteAreAppliedWholeOrNotAtAll) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"INSERT INTO t VALUES (?, ?)");
    RowBuffer set({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 40, 2}});
    HACCESSOR accessor = ParameterAccessor(command.Get(), set);
    ASSERT_NE(accessor, DB_NULL_HACCESSOR);
    ParameterSets sets;
    const wchar_t* names[] = {L"one", L"two", L"three"};
    for (LONG n = 1; n <= 3; ++n) {
        set.Set<LONG>(0, n);
        set.SetText(1, names[n - 1]);
        sets.Add(set);
    }
    DBPARAMS params{sets.data.data(), 3, accessor};
    DBROWCOUNT affected = 0;
    ASSERT_EQ(command->Execute(nullptr, IID_NULL, &params, &affected, nullptr), S_OK);
    EXPECT_EQ(affected, 3);
    EXPECT_EQ(Rows(), "1|one\n2|two\n3|three\n");

    // A set whose value cannot be taken fails the Execute, the sets before it included.
    set.Set<LONG>(0, 4);
    set.SetText(1, L"four");
    ParameterSets bad;
    bad.Add(set);
    set.Status(0) = 0x7777;  // no status a consumer may give
    bad.Add(set);
    DBPARAMS badParams{bad.data.data(), 2, accessor};
    EXPECT_EQ(command->Execute(nullptr, IID_NULL, &badParams, nullptr, nullptr), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(Rows(), "1|one\n2|two\n3|three\n");

    // A value left NULL, and one the consumer leaves to the default (SQLite's: NULL).
    set.Set<LONG>(0, 5);
    set.Status(1) = DBSTATUS_S_DEFAULT;
    DBPARAMS one{set.Data(), 1, accessor};
    ASSERT_EQ(command->Execute(nullptr, IID_NULL, &one, nullptr, nullptr), S_OK);
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT count(*) FROM t WHERE n = 5 AND s IS NULL;"), "1\n");
}

TEST_F(Parameters, PreparedQueryRunsAgainWithNewValues) {
    ASSERT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, 'three')"), S_OK);
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT s FROM t WHERE n >= :low ORDER BY n");
    ComPtr<ICommandPrepare> prepare;
    ASSERT_EQ(command->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put())), S_OK);
    ASSERT_EQ(prepare->Prepare(0), S_OK);
    RowBuffer set({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = ParameterAccessor(command.Get(), set);
    for (LONG low : {2, 3, 1, 9}) {
        set.Set<LONG>(0, low);
        DBPARAMS params{set.Data(), 1, accessor};
        ComPtr<IRowset> rowset;
        ASSERT_EQ(command->Execute(nullptr, IID_IRowset, &params, nullptr, reinterpret_cast<IUnknown**>(rowset.Put())),
                  S_OK);
        size_t count = 0;
        for (HROW h; (h = NextRow(rowset.Get())) != DB_NULL_HROW; ++count)
            rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
        EXPECT_EQ(count, low > 3 ? 0u : static_cast<size_t>(4 - low)) << low;
    }
    // Several sets give no rowset: each would have a result of its own.
    ParameterSets two;
    two.Add(set);
    two.Add(set);
    DBPARAMS params{two.data.data(), 2, accessor};
    ComPtr<IRowset> none;
    EXPECT_EQ(command->Execute(nullptr, IID_IRowset, &params, nullptr, reinterpret_cast<IUnknown**>(none.Put())),
              DB_E_NOTSUPPORTED);
}

TEST_F(Parameters, CommandTellsItsParametersAndColumns) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"SELECT n, s FROM t WHERE n = ? AND s = :name");
    ComPtr<IColumnsInfo> columns;
    ASSERT_EQ(command->QueryInterface(IID_IColumnsInfo, reinterpret_cast<void**>(columns.Put())), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* info = nullptr;
    OLECHAR* strings = nullptr;
    EXPECT_EQ(columns->GetColumnInfo(&count, &info, &strings), DB_E_NOTPREPARED);

    ComPtr<ICommandWithParameters> parameters;
    ASSERT_EQ(command->QueryInterface(IID_ICommandWithParameters, reinterpret_cast<void**>(parameters.Put())), S_OK);
    DB_UPARAMS ordinals[] = {1};
    DBPARAMBINDINFO bind{};
    bind.pwszDataSourceType = const_cast<wchar_t*>(L"DBTYPE_I4");
    bind.dwFlags = DBPARAMFLAGS_ISINPUT;
    ASSERT_EQ(parameters->SetParameterInfo(1, ordinals, &bind), S_OK);
    DB_UPARAMS params = 0;
    DBPARAMINFO* paramInfo = nullptr;
    OLECHAR* names = nullptr;
    ASSERT_EQ(parameters->GetParameterInfo(&params, &paramInfo, &names), S_OK);
    ASSERT_EQ(params, 2u);
    EXPECT_EQ(paramInfo[0].wType, DBTYPE_I4);
    EXPECT_EQ(paramInfo[0].pwszName, nullptr);
    EXPECT_EQ(paramInfo[1].wType, DBTYPE_WSTR);
    EXPECT_STREQ(paramInfo[1].pwszName, L":name");
    EXPECT_EQ(paramInfo[1].dwFlags & DBPARAMFLAGS_ISINPUT, static_cast<DBPARAMFLAGS>(DBPARAMFLAGS_ISINPUT));
    CoTaskMemFree(paramInfo);
    CoTaskMemFree(names);
    LPCWSTR wanted[] = {L":name", L":other"};
    DB_LPARAMS found[2] = {};
    EXPECT_EQ(parameters->MapParameterNames(2, wanted, found), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(found[0], 2);
    EXPECT_EQ(found[1], 0);
    bind.pwszDataSourceType = const_cast<wchar_t*>(L"DBTYPE_NOSUCH");
    EXPECT_EQ(parameters->SetParameterInfo(1, ordinals, &bind), DB_E_BADTYPENAME);

    ComPtr<ICommandPrepare> prepare;
    ASSERT_EQ(command->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put())), S_OK);
    ASSERT_EQ(prepare->Prepare(1), S_OK);
    ASSERT_EQ(columns->GetColumnInfo(&count, &info, &strings), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(info[0].wType, DBTYPE_I4);
    EXPECT_STREQ(info[1].pwszName, L"s");
    EXPECT_EQ(info[1].wType, DBTYPE_WSTR);
    CoTaskMemFree(info);
    CoTaskMemFree(strings);
    ASSERT_EQ(prepare->Unprepare(), S_OK);
    EXPECT_EQ(columns->GetColumnInfo(&count, &info, &strings), DB_E_NOTPREPARED);

    ComPtr<ICommandText> broken = MakeCommand(m_session.Get(), L"SELECT nothing FROM nowhere");
    ASSERT_EQ(broken->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put())), S_OK);
    EXPECT_EQ(prepare->Prepare(0), DB_E_ERRORSINCOMMAND);
}

TEST_F(Parameters, ParameterAccessorsTakeInputBindingsOnly) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"INSERT INTO t VALUES (?, ?)");
    RowBuffer set({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 40, 2}});
    DBBINDSTATUS statuses[2] = {};
    HRESULT hr = S_OK;
    ParameterAccessor(command.Get(), set, statuses, &hr, DBPARAMIO_OUTPUT);
    EXPECT_EQ(hr, DB_E_ERRORSOCCURRED);
    EXPECT_EQ(statuses[0], DBBINDSTATUS_BADBINDINFO);

    ComPtr<IAccessor> accessor;
    ASSERT_EQ(command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put())), S_OK);
    HACCESSOR rows = DB_NULL_HACCESSOR;
    EXPECT_EQ(accessor->CreateAccessor(DBACCESSOR_ROWDATA, set.Bindings().size(), set.Bindings().data(), set.Size(),
                                       &rows, nullptr),
              DB_E_BADACCESSORFLAGS);

    // A binding past the statement's markers fails when it runs.
    RowBuffer three({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 40, 2}, {DBTYPE_I4, 4, 3}});
    HACCESSOR tooMany = ParameterAccessor(command.Get(), three);
    three.Set<LONG>(0, 1);
    three.SetText(1, L"x");
    three.Set<LONG>(2, 3);
    DBPARAMS params{three.Data(), 1, tooMany};
    EXPECT_EQ(command->Execute(nullptr, IID_NULL, &params, nullptr, nullptr), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(three.Status(2), DBSTATUS_E_BADACCESSOR);
    EXPECT_EQ(Rows(), "");
}

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The command is registered "Both": another thread may let go of the accessor that an
// Execute is binding its sets through. The release waits for the Execute (or comes
// first, and the Execute finds no accessor); it never frees the bindings in use.
TEST_F(Parameters, AccessorReleasedOnAnotherThreadWaitsForTheExecuteUsingIt) {
    ComPtr<ICommandText> command = MakeCommand(m_session.Get(), L"INSERT INTO t VALUES (?, ?)");
    RowBuffer set({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 40, 2}});
    HACCESSOR handle = ParameterAccessor(command.Get(), set);
    ASSERT_NE(handle, DB_NULL_HACCESSOR);
    const LONG kSets = 40000;
    ParameterSets sets;
    for (LONG n = 0; n < kSets; ++n) {
        set.Set<LONG>(0, n);
        set.SetText(1, L"row " + std::to_wstring(n));
        sets.Add(set);
    }
    ComPtr<IAccessor> accessor;
    ASSERT_EQ(command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put())), S_OK);

    std::atomic<bool> executing{false};
    double released = 0;
    HRESULT releaseResult = E_FAIL;
    std::thread releaser([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        while (!executing) Sleep(1);
        Sleep(20);
        releaseResult = accessor->ReleaseAccessor(handle, nullptr);
        released = Seconds();
        CoUninitialize();
    });
    DBPARAMS params{sets.data.data(), static_cast<DB_UPARAMS>(kSets), handle};
    const double started = Seconds();
    executing = true;
    const HRESULT executed = command->Execute(nullptr, IID_NULL, &params, nullptr, nullptr);
    const double finished = Seconds();
    releaser.join();

    EXPECT_EQ(releaseResult, S_OK);
    if (executed == DB_E_BADACCESSORHANDLE) {
        // The release came first.
        EXPECT_EQ(RunHostSqlite(m_path, "SELECT count(*) FROM t;"), "0\n");
        return;
    }
    ASSERT_EQ(executed, S_OK);
    // Had it not waited, the release would have returned long before the Execute did.
    EXPECT_GT(released - started, (finished - started) / 2)
        << "release after " << released - started << " s of an Execute of " << finished - started << " s";
    EXPECT_EQ(RunHostSqlite(m_path, "SELECT count(*), sum(n), sum(s = 'row ' || n) FROM t;"),
              std::to_string(kSets) + "|" + std::to_string(static_cast<long long>(kSets) * (kSets - 1) / 2) + "|" +
                  std::to_string(kSets) + "\n");
}

}  // namespace
}  // namespace sqliteprov_test
