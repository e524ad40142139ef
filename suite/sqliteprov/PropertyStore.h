// The properties of one OLE DB object: a table of the supported ones with their types
// and defaults, their current values, and the OLE DB get/set/info contracts over them.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <string>
#include <vector>

namespace orvsql {

struct PropertyDef {
    const GUID* set;
    DBPROPID id;
    VARTYPE type;  // VT_BOOL, VT_I2, VT_I4 or VT_BSTR
    bool writable;
    LONG defaultNumber;  // VT_BOOL: 0 or 1
    const wchar_t* defaultText;
    const wchar_t* description;
};

class PropertyStore {
public:
    PropertyStore(const PropertyDef* defs, size_t count);
    ~PropertyStore();
    PropertyStore(const PropertyStore&) = delete;
    PropertyStore& operator=(const PropertyStore&) = delete;

    // IDBProperties::SetProperties and its relatives: statuses in place, S_OK,
    // DB_S_ERRORSOCCURRED or DB_E_ERRORSOCCURRED. Options of unknown sets fail alike.
    HRESULT Set(ULONG cSets, DBPROPSET* sets);
    // GetProperties: all properties when cIdSets is 0.
    HRESULT Get(ULONG cIdSets, const DBPROPIDSET* idSets, ULONG* pcSets, DBPROPSET** ppSets) const;
    // GetPropertyInfo for the sets this store holds.
    HRESULT GetInfo(ULONG cIdSets, const DBPROPIDSET* idSets, ULONG* pcInfoSets, DBPROPINFOSET** ppInfoSets,
                    OLECHAR** ppDescBuffer) const;

    bool Bool(const GUID& set, DBPROPID id) const;
    LONG Number(const GUID& set, DBPROPID id) const;
    std::wstring Text(const GUID& set, DBPROPID id) const;
    // The provider's own writes, e.g. properties implied by others.
    void SetBool(const GUID& set, DBPROPID id, bool value);
    void SetText(const GUID& set, DBPROPID id, const wchar_t* text);

private:
    struct Entry {
        const PropertyDef* def;
        VARIANT value;
    };
    const Entry* Find(const GUID& set, DBPROPID id) const;
    Entry* Find(const GUID& set, DBPROPID id);
    bool HoldsSet(const GUID& set) const;
    std::vector<GUID> RequestedSets(ULONG cIdSets, const DBPROPIDSET* idSets) const;
    DBPROPSTATUS SetOne(DBPROP& prop, const GUID& set);
    HRESULT FillSet(const GUID& set, ULONG cIds, const DBPROPID* ids, DBPROPSET& out) const;

    std::vector<Entry> m_entries;
};

}  // namespace orvsql
