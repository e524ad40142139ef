#include "SuiteDatabases.h"
#include "core/Handle.h"

#include <OrvaneSQLite/ProviderIds.h>

namespace suitecommon {

// The widths follow the records' text columns, so that nothing is cut on the way.
const SuiteTable kPhonebookTable = {
    L"Phonebook", Database::Pim,
    L"CREATE TABLE IF NOT EXISTS Phonebook (EntryIndex INTEGER, Memory INTEGER, Name VARCHAR(50), "
    L"Number VARCHAR(50), Email VARCHAR(127), GroupName VARCHAR(127), Reserved7 VARCHAR(127), "
    L"Reserved8 VARCHAR(127), Reserved9 VARCHAR(127), Reserved10 VARCHAR(255), Reserved11 VARCHAR(255), "
    L"Reserved12 VARCHAR(255), Reserved13 VARCHAR(255), Reserved14 VARCHAR(255), Reserved15 VARCHAR(255), "
    L"Reserved16 VARCHAR(255), Reserved17 VARCHAR(255))"};
const SuiteTable kGroupTable = {
    L"PhoneGroup", Database::Pim,
    L"CREATE TABLE IF NOT EXISTS PhoneGroup (GroupIndex INTEGER, Name VARCHAR(50), RingTone VARCHAR(255), "
    L"Reserved4 VARCHAR(255))"};
const SuiteTable kOrganiserTable = {
    L"Organiser", Database::Pim,
    L"CREATE TABLE IF NOT EXISTS Organiser (EntryIndex INTEGER, Kind INTEGER, Title VARCHAR(255), "
    L"Location VARCHAR(255), Note VARCHAR(255), StartDate DATETIME, EndDate DATETIME, AlarmMinutes INTEGER, "
    L"LengthDays REAL, Done INTEGER, Reserved11 DATETIME, Reserved12 INTEGER, Reserved13 VARCHAR(255))"};
const SuiteTable kSmsTable = {
    L"Sms", Database::Msg,
    L"CREATE TABLE IF NOT EXISTS Sms (EntryIndex INTEGER, Memory INTEGER, Number VARCHAR(50), Box VARCHAR(50), "
    L"SentDate DATETIME, ReadDate DATETIME, Text VARCHAR(255))"};
const SuiteTable kMmsTable = {
    L"Mms", Database::Msg,
    L"CREATE TABLE IF NOT EXISTS Mms (EntryIndex INTEGER, Sender VARCHAR(254), Subject VARCHAR(254), "
    L"Box VARCHAR(254), SentDate VARCHAR(254), Reserved6 VARCHAR(254), Reserved7 VARCHAR(254), "
    L"Reserved8 VARCHAR(254), IsRead INTEGER, Reserved10 INTEGER, Reserved11 INTEGER, Reserved12 INTEGER, "
    L"Reserved13 INTEGER, Reserved14 INTEGER, Reserved15 INTEGER, Reserved16 INTEGER, Reserved17 INTEGER, "
    L"Reserved18 INTEGER, Reserved19 INTEGER, Reserved20 VARCHAR(254), Reserved21 VARCHAR(254))"};
const SuiteTable kProfileTable = {
    L"Profile", Database::Set,
    L"CREATE TABLE IF NOT EXISTS Profile (ProfileIndex INTEGER, Name VARCHAR(47), RingTone VARCHAR(254), "
    L"Volume INTEGER, Reserved5 VARCHAR(63), Reserved6 VARCHAR(47), Vibrate INTEGER, Reserved8 VARCHAR(254), "
    L"Reserved9 INTEGER, Reserved10 INTEGER, Reserved11 VARCHAR(254), Reserved12 INTEGER, "
    L"Reserved13 VARCHAR(47), Reserved14 INTEGER, Reserved15 VARCHAR(255), Reserved16 VARCHAR(255), "
    L"Reserved17 VARCHAR(255), Reserved18 INTEGER, Reserved19 INTEGER, Reserved20 VARCHAR(255), "
    L"Reserved21 VARCHAR(255), Reserved22 VARCHAR(255), Reserved23 INTEGER, Reserved24 VARCHAR(255), "
    L"Reserved25 INTEGER)"};

namespace {

const struct {
    Database database;
    const wchar_t* file;
} kDatabaseFiles[] = {{Database::Pim, L"Pim.db"}, {Database::Msg, L"Msg.db"}, {Database::Set, L"Set.db"}};

// The provider's data source properties: the database file and how long to wait for it.
struct DataSourceProperty {
    DBPROP prop[2]{};
    DBPROPSET set{};
    DataSourceProperty(const CString& strFile, LONG nWaitSeconds) {
        for (DBPROP& p : prop) {
            p.dwOptions = DBPROPOPTIONS_REQUIRED;
            p.colid = DB_NULLID;
            VariantInit(&p.vValue);
        }
        prop[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
        prop[0].vValue.vt = VT_BSTR;
        prop[0].vValue.bstrVal = SysAllocString(strFile);
        prop[1].dwPropertyID = DBPROP_INIT_TIMEOUT;
        prop[1].vValue.vt = VT_I4;
        prop[1].vValue.lVal = nWaitSeconds;
        set.guidPropertySet = DBPROPSET_DBINIT;
        set.cProperties = 2;
        set.rgProperties = prop;
    }
    ~DataSourceProperty() { VariantClear(&prop[0].vValue); }
    DataSourceProperty(const DataSourceProperty&) = delete;
    DataSourceProperty& operator=(const DataSourceProperty&) = delete;
};

}  // namespace

CString DatabaseFile(const CString& strCommonFolder, Database eDatabase) {
    for (const auto& f : kDatabaseFiles)
        if (f.database == eDatabase) return strCommonFolder + L"\\Data\\" + f.file;
    return CString();
}

HRESULT CSuiteDatabase::Open(const CString& strFile, LONG nWaitSeconds) {
    DataSourceProperty property(strFile, nWaitSeconds);
    if (!property.prop[0].vValue.bstrVal) return E_OUTOFMEMORY;
    HRESULT hr = m_source.Open(CLSID_OrvaneSQLite, &property.set, 1);
    if (FAILED(hr)) return hr;
    return m_session.Open(m_source);
}

HRESULT CSuiteDatabase::EnsureTable(const SuiteTable& definition) {
    CCommand<CNoAccessor, CRowset> command;
    return command.Open(m_session, definition.createSql);
}

DBPROPSET* CSuiteDatabase::RowsetProperties() {
    static DBPROP props[2];
    static DBPROPSET set;
    props[0].dwPropertyID = DBPROP_IRowsetChange;
    props[0].dwOptions = DBPROPOPTIONS_REQUIRED;
    props[0].colid = DB_NULLID;
    props[0].vValue.vt = VT_BOOL;
    props[0].vValue.boolVal = VARIANT_TRUE;
    props[1].dwPropertyID = DBPROP_UPDATABILITY;
    props[1].dwOptions = DBPROPOPTIONS_REQUIRED;
    props[1].colid = DB_NULLID;
    props[1].vValue.vt = VT_I4;
    props[1].vValue.lVal = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;
    set.guidPropertySet = DBPROPSET_ROWSET;
    set.cProperties = 2;
    set.rgProperties = props;
    return &set;
}

HRESULT EnsureProviderRegistered() {
    CInterfacePtr<IClassFactory> factory;
    if (SUCCEEDED(CoGetClassObject(CLSID_OrvaneSQLite, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(factory.ReleaseAndGetAddressOf()))))
        return S_OK;
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return E_FAIL;
    CString dll(path, static_cast<int>(n));
    dll = dll.Left(dll.ReverseFind(L'\\') + 1) + L"OrvaneSQLite.dll";
    rovezo::UniqueModule module(LoadLibraryW(dll));
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)();
    RegisterFn registerServer = reinterpret_cast<RegisterFn>(
        reinterpret_cast<void*>(GetProcAddress(module.Get(), "DllRegisterServer")));
    return registerServer ? registerServer() : E_NOINTERFACE;
}

}  // namespace suitecommon
