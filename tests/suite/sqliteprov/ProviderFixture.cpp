/*
 * Gives tests their own database file and the raw OLE DB steps for reaching it. The path leads
 * from a data source, opened by class id or by connection string, to a session, and from there to
 * a table's rowset or a command. Rows pass through a RowBuffer, whose bindings describe its memory
 * to the provider and also locate the values for the test. ProviderTest registers the provider
 * before anything is opened, keeps source and session for the test, and releases them before it
 * deletes the file. Functions that return a ComPtr report failure by returning it empty.
 */
#include "ProviderFixture.h"

#include <msdasc.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <mutex>

#include "support/Wait.h"

namespace sqliteprov_test {

// The library stays loaded after registering, which lets the registration test find it later with
// GetModuleHandleW. A failed assertion leaves only the lambda, and call_once then counts it as
// done, so later tests do not try again.
void RegisterProvider() {
    static std::once_flag once;
    std::call_once(once, [] {
        HMODULE dll = LoadLibraryW(L"OrvaneSQLite.dll");
        ASSERT_NE(dll, nullptr);
        auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(dll, "DllRegisterServer")));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(reg(), S_OK);
    });
}

// The process id keeps parallel runs apart and the stem keeps tests of one run apart. The result
// of the delete is ignored, because having no such file is the usual case.
std::wstring FreshDatabasePath(const wchar_t* stem) {
    std::wstring path = testing_support::TestFolder() + L"\\sqliteprov-" + std::to_wstring(GetCurrentProcessId()) +
                        L"-" + stem + L".db";
    DeleteFileW(path.c_str());
    return path;
}

namespace {

HRESULT InitDataSourceProperty(IDBInitialize* init, const std::wstring& path, LONG timeoutSeconds) {
    ComPtr<IDBProperties> props;
    HRESULT hr = init->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put()));
    if (FAILED(hr)) return hr;
    DBPROP prop[2] = {};
    prop[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop[0].dwOptions = DBPROPOPTIONS_REQUIRED;
    prop[0].vValue.vt = VT_BSTR;
    prop[0].vValue.bstrVal = SysAllocString(path.c_str());
    prop[1].dwPropertyID = DBPROP_INIT_TIMEOUT;
    prop[1].dwOptions = DBPROPOPTIONS_REQUIRED;
    prop[1].vValue.vt = VT_I4;
    prop[1].vValue.lVal = timeoutSeconds;
    // A negative timeout passes a count of 1, which hides the second property from the provider
    // and leaves its default in force.
    DBPROPSET set{prop, timeoutSeconds < 0 ? 1u : 2u, DBPROPSET_DBINIT};
    hr = props->SetProperties(1, &set);
    // The caller still owns the string after SetProperties, so it is freed on success and failure
    // alike; the timeout is a plain number and needs no clearing.
    VariantClear(&prop[0].vValue);
    return hr;
}

}  // namespace

// Each step runs only if the one before succeeded, so hr ends up as the first failure. The
// properties must be set before Initialize, which uses them to open the file.
ComPtr<IDBInitialize> OpenByClsid(const std::wstring& path, HRESULT* result, LONG timeoutSeconds) {
    ComPtr<IDBInitialize> init;
    HRESULT hr = CoCreateInstance(CLSID_OrvaneSQLite, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                                  reinterpret_cast<void**>(init.Put()));
    if (SUCCEEDED(hr)) hr = InitDataSourceProperty(init.Get(), path, timeoutSeconds);
    if (SUCCEEDED(hr)) hr = init->Initialize();
    if (result) *result = hr;
    return SUCCEEDED(hr) ? init : ComPtr<IDBInitialize>();
}

// Goes through the OLE DB service component, which reads the string and finds the provider by its
// registered name, so this path depends on the ProgID as well as the class id. GetDataSource
// creates a new data source because init is still null.
ComPtr<IDBInitialize> OpenByConnectionString(const std::wstring& path, HRESULT* result) {
    ComPtr<IDataInitialize> services;
    ComPtr<IDBInitialize> init;
    HRESULT hr = CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize,
                                  reinterpret_cast<void**>(services.Put()));
    std::wstring text = L"Provider=Orvane.SQLite;Data Source=" + path;
    if (SUCCEEDED(hr))
        hr = services->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, text.c_str(), IID_IDBInitialize,
                                     reinterpret_cast<IUnknown**>(init.Put()));
    if (SUCCEEDED(hr)) hr = init->Initialize();
    if (result) *result = hr;
    return SUCCEEDED(hr) ? init : ComPtr<IDBInitialize>();
}

ComPtr<IOpenRowset> CreateSession(IDBInitialize* source) {
    ComPtr<IDBCreateSession> create;
    ComPtr<IOpenRowset> session;
    if (SUCCEEDED(source->QueryInterface(IID_IDBCreateSession, reinterpret_cast<void**>(create.Put()))))
        create->CreateSession(nullptr, IID_IOpenRowset, reinterpret_cast<IUnknown**>(session.Put()));
    return session;
}

ComPtr<ICommandText> MakeCommand(IOpenRowset* session, const std::wstring& sql) {
    ComPtr<IDBCreateCommand> create;
    ComPtr<ICommandText> command;
    HRESULT hr = session->QueryInterface(IID_IDBCreateCommand, reinterpret_cast<void**>(create.Put()));
    if (SUCCEEDED(hr))
        hr = create->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
    if (SUCCEEDED(hr)) hr = command->SetCommandText(DBGUID_DEFAULT, sql.c_str());
    return SUCCEEDED(hr) ? command : ComPtr<ICommandText>();
}

HRESULT Execute(IOpenRowset* session, const std::wstring& sql) {
    ComPtr<ICommandText> command = MakeCommand(session, sql);
    // IID_NULL tells the provider that no rowset is wanted.
    return command ? command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr) : E_FAIL;
}

ComPtr<IRowset> Query(IOpenRowset* session, const wchar_t* sql, HRESULT& hr) {
    ComPtr<ICommandText> command = MakeCommand(session, sql);
    ComPtr<IRowset> rowset;
    hr = command ? command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(rowset.Put()))
                 : E_FAIL;
    return rowset;
}

std::wstring TakeErrorText() {
    ComPtr<IErrorInfo> info;
    // GetErrorInfo also clears the thread's error object, so a second call returns an empty text
    // until another error is set.
    if (GetErrorInfo(0, info.Put()) != S_OK || !info) return std::wstring();
    BSTR text = nullptr;
    info->GetDescription(&text);
    std::wstring out = text ? text : L"";
    SysFreeString(text);
    return out;
}

RowsetProperties::RowsetProperties(std::initializer_list<DBPROPID> ids) {
    for (DBPROPID id : ids) {
        DBPROP p{};
        p.dwPropertyID = id;
        p.dwOptions = DBPROPOPTIONS_REQUIRED;
        p.vValue.vt = VT_BOOL;
        p.vValue.boolVal = VARIANT_TRUE;
        m_props.push_back(p);
    }
    // The set points into m_props, so the pointer is taken only when the vector is complete; a
    // later push_back could move the elements.
    m_set.guidPropertySet = DBPROPSET_ROWSET;
    m_set.cProperties = static_cast<ULONG>(m_props.size());
    m_set.rgProperties = m_props.empty() ? nullptr : m_props.data();
}

RowsetProperties::~RowsetProperties() = default;

// Without properties the provider gets a count of 0 and a null pointer rather than a set with
// nothing in it.
HRESULT OpenTable(IOpenRowset* session, const wchar_t* table, ComPtr<IRowset>& rowset,
                  std::initializer_list<DBPROPID> properties) {
    DBID id{};
    id.eKind = DBKIND_NAME;
    id.uName.pwszName = const_cast<wchar_t*>(table);
    RowsetProperties props(properties);
    return session->OpenRowset(nullptr, &id, nullptr, IID_IRowset, properties.size() ? 1 : 0,
                               properties.size() ? props.Sets() : nullptr, reinterpret_cast<IUnknown**>(rowset.Put()));
}

// Lays out value, length and status for each column, one after the other. For an 8-byte bookmark
// and a 4-byte number the first column uses offsets 0, 8 and 16, the second 24, 32 and 40, and the
// buffer is 48 bytes.
RowBuffer::RowBuffer(const std::vector<Column>& columns) {
    DBBYTEOFFSET offset = 0;
    for (const Column& c : columns) {
        DBBINDING b{};
        b.iOrdinal = c.ordinal;
        b.wType = c.type;
        b.cbMaxLen = c.maxLen;
        b.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
        b.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
        b.eParamIO = DBPARAMIO_NOTPARAM;
        b.obValue = offset;
        // Rounding up to a multiple of 8 keeps the following length and status aligned, since they
        // are accessed through typed references: 102 bytes take 104.
        offset += (c.maxLen + 7) & ~static_cast<DBLENGTH>(7);
        b.obLength = offset;
        offset += 8;
        b.obStatus = offset;
        offset += 8;
        m_bindings.push_back(b);
    }
    m_data.assign(offset, 0);
}

// Copies the terminator but leaves it out of the length: "beta" writes 10 bytes and reports 8. The
// text with its terminator must fit the column's maxLen, which is not checked here.
void RowBuffer::SetText(size_t i, const std::wstring& text) {
    memcpy(&m_data[m_bindings[i].obValue], text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    Length(i) = text.size() * sizeof(wchar_t);
    Status(i) = DBSTATUS_S_OK;
}

// The handle belongs to the rowset given, so each rowset needs one of its own even when the buffer
// is shared. DB_NULL_HACCESSOR means failure.
HACCESSOR RowBuffer::CreateAccessor(IUnknown* rowset) {
    ComPtr<IAccessor> accessor;
    HACCESSOR handle = DB_NULL_HACCESSOR;
    if (SUCCEEDED(rowset->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()))))
        accessor->CreateAccessor(DBACCESSOR_ROWDATA, m_bindings.size(), m_bindings.data(), m_data.size(), &handle,
                                 nullptr);
    return handle;
}

// There is room for a single handle, so count must be 1 or -1.
HROW NextRow(IRowset* rowset, DBROWOFFSET skip, DBROWCOUNT count) {
    HROW row = DB_NULL_HROW;
    HROW* rows = &row;
    DBCOUNTITEM obtained = 0;
    rowset->GetNextRows(DB_NULL_HCHAPTER, skip, count, &obtained, &rows);
    return obtained ? row : DB_NULL_HROW;
}

void ProviderTest::SetUp() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    RegisterProvider();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::wstring stem;
    // Names of parameterized tests contain a slash, as in "FindNextRowWalksTheMatches/3", which
    // cannot stand in a file name.
    for (char ch : name) stem += isalnum(static_cast<unsigned char>(ch)) ? static_cast<wchar_t>(ch) : L'_';
    m_path = FreshDatabasePath(stem.c_str());
}

// Session and source are released by hand because the members' destructors run only after
// CoUninitialize, and because the file can be deleted only once it is no longer open.
void ProviderTest::TearDown() {
    m_session.Reset();
    m_source.Reset();
    DeleteFileW(m_path.c_str());
    CoUninitialize();
}

// SQLite creates the missing file, so the SQL starts on an empty database. A failed assertion
// returns from here only; the calling test goes on.
void ProviderTest::OpenWith(const std::wstring& sql, LONG timeoutSeconds) {
    m_source = OpenByClsid(m_path, nullptr, timeoutSeconds);
    ASSERT_TRUE(m_source);
    m_session = CreateSession(m_source.Get());
    ASSERT_TRUE(m_session);
    if (!sql.empty()) {
        ASSERT_EQ(Execute(m_session.Get(), sql), S_OK);
    }
}

}  // namespace sqliteprov_test
