/*
 * Gives each test a database file of its own and removes it afterwards. SetUp starts COM, makes
 * sure the provider's ProgID is known, registering a DLL from the test folder if it must, and then
 * opens the source and the session that Exec and the tables work on. Where the provider cannot be
 * found the test is skipped. TearDown runs the other way, deleting the file after session and
 * source are closed and leaving COM last. RowsetProperties gathers what a table's Open should
 * request, and CreateTableSql derives a table's columns from a record's bindings.
 */
#include "SqliteFixture.h"
#include "core/Handle.h"

#include "support/Wait.h"

#include <cwctype>

namespace tables_test {

namespace {

// Registers the provider from the test folder when its ProgID is not known yet.
bool ProviderAvailable() {
    CLSID clsid;
    if (SUCCEEDED(CLSIDFromProgID(L"Orvane.SQLite", &clsid))) return true;
    std::wstring folder = testing_support::TestFolder();
    WIN32_FIND_DATAW found;
    rovezo::UniqueFind search(FindFirstFileW((folder + L"\\*.dll").c_str(), &found));
    if (!search) return false;
    do {
        std::wstring name = found.cFileName;
        for (auto& ch : name) ch = static_cast<wchar_t>(std::towlower(ch));
        if (name.find(L"sqlite") == std::wstring::npos) continue;
        rovezo::UniqueModule module(LoadLibraryW((folder + L"\\" + found.cFileName).c_str()));
        if (!module) continue;
        auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(module.Get(), "DllRegisterServer")));
        // The result is not looked at here; the second lookup of the ProgID below decides whether
        // registering worked.
        if (reg) reg();
    } while (FindNextFileW(search.Get(), &found));
    return SUCCEEDED(CLSIDFromProgID(L"Orvane.SQLite", &clsid));
}

const wchar_t* SqliteType(DBTYPE type) {
    switch (type) {
    case DBTYPE_I4: return L"INTEGER";
    case DBTYPE_DATE: return L"DATE";
    case DBTYPE_R8: return L"REAL";
    default: return L"TEXT";
    }
}

}  // namespace

RowsetProperties& RowsetProperties::Set(DBPROPID id, bool bOn) {
    DBPROP prop = {};
    prop.dwPropertyID = id;
    prop.dwOptions = DBPROPOPTIONS_REQUIRED;
    prop.colid = DB_NULLID;
    prop.vValue.vt = VT_BOOL;
    prop.vValue.boolVal = bOn ? VARIANT_TRUE : VARIANT_FALSE;
    m_props.push_back(prop);
    // Adding an element may move the vector's array, so the set's pointer and count are renewed
    // after each addition.
    m_set.rgProperties = m_props.data();
    m_set.cProperties = static_cast<ULONG>(m_props.size());
    m_set.guidPropertySet = DBPROPSET_ROWSET;
    return *this;
}

RowsetProperties& RowsetProperties::Updatable() {
    // This call also stores the property set's GUID, which the rest of the method relies on.
    Set(DBPROP_IRowsetChange);
    DBPROP prop = {};
    prop.dwPropertyID = DBPROP_UPDATABILITY;
    prop.dwOptions = DBPROPOPTIONS_REQUIRED;
    prop.colid = DB_NULLID;
    prop.vValue.vt = VT_I4;
    prop.vValue.lVal = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;
    m_props.push_back(prop);
    m_set.rgProperties = m_props.data();
    m_set.cProperties = static_cast<ULONG>(m_props.size());
    return *this;
}

void SqliteTables::SetUp() {
    m_com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    if (!ProviderAvailable()) GTEST_SKIP() << "the provider Orvane.SQLite is not built";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + L"rovezo-tables-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount()) + L".db";
    std::wstring init = L"Provider=Orvane.SQLite;Data Source=" + m_path;
    ASSERT_EQ(m_source.OpenFromInitializationString(init.c_str()), S_OK);
    ASSERT_EQ(m_session.Open(m_source), S_OK);
}

void SqliteTables::TearDown() {
    m_session.Close();
    m_source.Close();
    // The path is still empty when SetUp skipped the test, and there is no file to delete.
    if (!m_path.empty()) DeleteFileW(m_path.c_str());
    m_com.Reset();
}

HRESULT SqliteTables::Exec(const std::wstring& sql) {
    CCommand<> command;
    return command.Open(m_session, sql.c_str());
}

std::wstring SqliteTables::CreateTableSql(const wchar_t* name, const DBBINDING* bindings, DBCOUNTITEM count) {
    std::wstring sql = L"CREATE TABLE " + std::wstring(name) + L" (";
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        if (i) sql += L", ";
        // Columns are named after their ordinals: an integer at 1 and a text at 2 give c1 INTEGER,
        // c2 TEXT.
        sql += L"c" + std::to_wstring(bindings[i].iOrdinal) + L" " + SqliteType(bindings[i].wType);
    }
    return sql + L")";
}

}  // namespace tables_test
