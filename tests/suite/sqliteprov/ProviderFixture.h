// A fresh database per test, opened through the registered provider with raw OLE DB.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <oledberr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComSupport.h"

namespace sqliteprov_test {

using orvsql::ComPtr;

// Registers the provider once per process (harmless when another process did it too).
void RegisterProvider();

// A path in the test folder, unique to this process and stem, with no file there yet.
std::wstring FreshDatabasePath(const wchar_t* stem);

// timeoutSeconds: DBPROP_INIT_TIMEOUT, the provider's default when negative.
ComPtr<IDBInitialize> OpenByClsid(const std::wstring& path, HRESULT* result = nullptr, LONG timeoutSeconds = -1);
ComPtr<IDBInitialize> OpenByConnectionString(const std::wstring& path, HRESULT* result = nullptr);
ComPtr<IOpenRowset> CreateSession(IDBInitialize* source);
HRESULT Execute(IOpenRowset* session, const std::wstring& sql);
// A command of the session holding the text.
ComPtr<ICommandText> MakeCommand(IOpenRowset* session, const std::wstring& sql);
// The command's rowset; hr is what Execute returned.
ComPtr<IRowset> Query(IOpenRowset* session, const wchar_t* sql, HRESULT& hr);

// A boolean property as an object with GetProperties (a data source, a rowset) reports
// it; VARIANT_FALSE when it reports none.
template <class T>
VARIANT_BOOL BoolProperty(T* object, const GUID& set, DBPROPID id) {
    DBPROPIDSET idSet{&id, 1, set};
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    if (FAILED(object->GetProperties(1, &idSet, &count, &sets)) || count != 1) return VARIANT_FALSE;
    VARIANT_BOOL value = sets[0].rgProperties[0].vValue.vt == VT_BOOL ? sets[0].rgProperties[0].vValue.boolVal
                                                                      : static_cast<VARIANT_BOOL>(VARIANT_FALSE);
    CoTaskMemFree(sets[0].rgProperties);
    CoTaskMemFree(sets);
    return value;
}

// The description of the thread's error object, taken (empty when there is none).
std::wstring TakeErrorText();

// One DBPROPSET of required boolean rowset properties set to true.
class RowsetProperties {
public:
    RowsetProperties(std::initializer_list<DBPROPID> ids);
    ~RowsetProperties();
    DBPROPSET* Sets() { return &m_set; }
    ULONG Count() const { return 1; }

private:
    std::vector<DBPROP> m_props;
    DBPROPSET m_set{};
};

HRESULT OpenTable(IOpenRowset* session, const wchar_t* table, ComPtr<IRowset>& rowset,
                  std::initializer_list<DBPROPID> properties = {});
// OpenTable, then the rowset's interface iid as well; the first result that is not S_OK.
template <class I>
HRESULT OpenTableAs(IOpenRowset* session, const wchar_t* table, std::initializer_list<DBPROPID> properties,
                    ComPtr<IRowset>& rowset, REFIID iid, ComPtr<I>& as) {
    HRESULT hr = OpenTable(session, table, rowset, properties);
    if (hr != S_OK) return hr;
    return rowset->QueryInterface(iid, reinterpret_cast<void**>(as.Put()));
}

// A row buffer of one column per binding: value, length and status, in order.
struct Column {
    DBTYPE type;
    DBLENGTH maxLen;
    DBORDINAL ordinal;
};

class RowBuffer {
public:
    explicit RowBuffer(const std::vector<Column>& columns);
    const std::vector<DBBINDING>& Bindings() const { return m_bindings; }
    BYTE* Data() { return m_data.data(); }
    DBLENGTH Size() const { return m_data.size(); }

    DBSTATUS& Status(size_t i) { return *reinterpret_cast<DBSTATUS*>(&m_data[m_bindings[i].obStatus]); }
    DBLENGTH& Length(size_t i) { return *reinterpret_cast<DBLENGTH*>(&m_data[m_bindings[i].obLength]); }
    template <class T>
    T& Value(size_t i) {
        return *reinterpret_cast<T*>(&m_data[m_bindings[i].obValue]);
    }
    std::wstring Text(size_t i) { return reinterpret_cast<const wchar_t*>(&m_data[m_bindings[i].obValue]); }
    void SetText(size_t i, const std::wstring& text);
    void SetNull(size_t i) { Status(i) = DBSTATUS_S_ISNULL; }
    template <class T>
    void Set(size_t i, T value) {
        Value<T>(i) = value;
        Status(i) = DBSTATUS_S_OK;
        Length(i) = sizeof(T);
    }

    void SetParts(size_t i, DBPART parts) { m_bindings[i].dwPart = parts; }
    HACCESSOR CreateAccessor(IUnknown* rowset);

private:
    std::vector<DBBINDING> m_bindings;
    std::vector<BYTE> m_data;
};

// Fetches the next row; DB_NULL_HROW at the end.
HROW NextRow(IRowset* rowset, DBROWOFFSET skip = 0, DBROWCOUNT count = 1);

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A database with the given SQL run on it, opened and a session made.
    void OpenWith(const std::wstring& sql, LONG timeoutSeconds = -1);

    std::wstring m_path;
    ComPtr<IDBInitialize> m_source;
    ComPtr<IOpenRowset> m_session;
};

}  // namespace sqliteprov_test
