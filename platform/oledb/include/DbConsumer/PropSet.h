// CDBPropSet: a DBPROPSET that owns its properties, filled with AddProperty. It adds
// no data, so an array of them can be passed where DBPROPSET* is asked for.
#pragma once

#include "DbBase.h"

#include <oleauto.h>

// Collects OLE DB properties in a task-memory array that grows by one entry per call, with the
// overload chosen by the C++ argument deciding the VARIANT type. Every overload ends in Append,
// which counts the new entry; one whose value then cannot be made is taken off the count again.
// Copying sends each property through the same path, so two sets never share a string or an array.
// The array pointer and count are the public base members, and Clear frees exactly what they
// describe.
class CDBPropSet : public tagDBPROPSET {
public:
    CDBPropSet() noexcept { Init(GUID_NULL); }
    explicit CDBPropSet(const GUID& guid) noexcept { Init(guid); }
    // Init has to come first: the base fields hold no defined values yet, and Append would hand
    // that pointer to CoTaskMemRealloc.
    CDBPropSet(const CDBPropSet& other) noexcept {
        Init(other.guidPropertySet);
        CopyProperties(other);
    }
    CDBPropSet& operator=(const CDBPropSet& other) noexcept {
        // Without this test, assigning a set to itself would clear the properties before they
        // could be copied.
        if (this != &other) {
            Clear();
            guidPropertySet = other.guidPropertySet;
            CopyProperties(other);
        }
        return *this;
    }
    ~CDBPropSet() { Clear(); }

    // Properties already added stay; their IDs are then read as belonging to the new set.
    void SetGUID(const GUID& guid) noexcept { guidPropertySet = guid; }

    // Each adds one required property (or as propoptions says); false when memory
    // runs out or the value cannot be copied.
    bool AddProperty(DWORD dwPropertyID, const VARIANT& var, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        DBPROP* p = Append(dwPropertyID, propoptions);
        if (!p) return false;
        if (FAILED(VariantCopy(&p->vValue, const_cast<VARIANT*>(&var)))) {
            // Uncounting is enough to drop the entry. The slot stays allocated and the next Append
            // fills it again.
            --cProperties;
            return false;
        }
        return true;
    }
    bool AddProperty(DWORD dwPropertyID, LPCWSTR szValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        DBPROP* p = Append(dwPropertyID, propoptions);
        if (!p) return false;
        p->vValue.vt = VT_BSTR;
        // A null text is stored as an empty string.
        p->vValue.bstrVal = SysAllocString(szValue ? szValue : L"");
        if (!p->vValue.bstrVal) {
            p->vValue.vt = VT_EMPTY;
            --cProperties;
            return false;
        }
        return true;
    }
    bool AddProperty(DWORD dwPropertyID, LPCSTR szValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        // With -1 the count includes the terminator: "abc" in a single-byte code page gives n = 4,
        // so a BSTR of 3 characters is allocated, and SysAllocStringLen adds room for the null
        // that the second call writes.
        int n = MultiByteToWideChar(CP_ACP, 0, szValue ? szValue : "", -1, nullptr, 0);
        BSTR wide = n > 0 ? SysAllocStringLen(nullptr, static_cast<UINT>(n - 1)) : nullptr;
        if (!wide) return false;
        MultiByteToWideChar(CP_ACP, 0, szValue ? szValue : "", -1, wide, n);
        bool added = AddProperty(dwPropertyID, static_cast<LPCWSTR>(wide), propoptions);
        // The wide overload made its own copy, so the temporary is freed whether or not the
        // property was added.
        SysFreeString(wide);
        return added;
    }
    bool AddProperty(DWORD dwPropertyID, bool bValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        // VARIANT_TRUE is -1, not 1, so the bool is translated instead of assigned.
        return AddScalar(dwPropertyID, propoptions, VT_BOOL,
                         [&](VARIANT& v) { v.boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    bool AddProperty(DWORD dwPropertyID, BYTE bValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_UI1, [&](VARIANT& v) { v.bVal = bValue; });
    }
    bool AddProperty(DWORD dwPropertyID, short nValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_I2, [&](VARIANT& v) { v.iVal = nValue; });
    }
    bool AddProperty(DWORD dwPropertyID, long nValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_I4, [&](VARIANT& v) { v.lVal = nValue; });
    }
    // Stored as VT_I4 like a long. Without this overload an int argument would be ambiguous
    // between the other arithmetic ones.
    bool AddProperty(DWORD dwPropertyID, int nValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddProperty(dwPropertyID, static_cast<long>(nValue), propoptions);
    }
    bool AddProperty(DWORD dwPropertyID, float fValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_R4, [&](VARIANT& v) { v.fltVal = fValue; });
    }
    bool AddProperty(DWORD dwPropertyID, double dblValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_R8, [&](VARIANT& v) { v.dblVal = dblValue; });
    }
    bool AddProperty(DWORD dwPropertyID, CY cyValue, DBPROPOPTIONS propoptions = DBPROPOPTIONS_REQUIRED) {
        return AddScalar(dwPropertyID, propoptions, VT_CY, [&](VARIANT& v) { v.cyVal = cyValue; });
    }

private:
    // Frees nothing, so it suits only a new object; a set in use goes through Clear.
    void Init(const GUID& guid) noexcept {
        rgProperties = nullptr;
        cProperties = 0;
        guidPropertySet = guid;
    }
    // VariantClear releases strings and other owned values before the array that holds them goes.
    // The GUID is kept, and the set can be filled again.
    void Clear() noexcept {
        for (ULONG i = 0; i < cProperties; ++i) VariantClear(&rgProperties[i].vValue);
        CoTaskMemFree(rgProperties);
        rgProperties = nullptr;
        cProperties = 0;
    }
    // Appends to what is there, so the caller empties the set first. A property that fails is left
    // out and the next one is still tried.
    void CopyProperties(const CDBPropSet& other) noexcept {
        for (ULONG i = 0; i < other.cProperties; ++i)
            AddProperty(other.rgProperties[i].dwPropertyID, other.rgProperties[i].vValue,
                        other.rgProperties[i].dwOptions);
    }
    // A new property with an empty value, counted; null when memory runs out.
    DBPROP* Append(DWORD dwPropertyID, DBPROPOPTIONS propoptions) noexcept {
        // A null array makes this a first allocation. The result is kept apart until checked,
        // because on failure the old block is still valid and still owned. The block may move, so
        // a returned DBPROP pointer holds only until the next Append.
        auto* grown = static_cast<DBPROP*>(CoTaskMemRealloc(rgProperties, (cProperties + 1) * sizeof(DBPROP)));
        if (!grown) return nullptr;
        rgProperties = grown;
        DBPROP& p = rgProperties[cProperties++];
        // Memory from the reallocation is not zeroed; this clears the fields not set below, such
        // as colid.
        p = DBPROP{};
        p.dwPropertyID = dwPropertyID;
        p.dwOptions = propoptions;
        p.dwStatus = DBPROPSTATUS_OK;
        VariantInit(&p.vValue);
        return &p;
    }
    // For values held in the VARIANT itself, where nothing can fail after Append. The member that
    // fill writes must be the one vt names.
    template <class Fill>
    bool AddScalar(DWORD dwPropertyID, DBPROPOPTIONS propoptions, VARTYPE vt, Fill fill) {
        DBPROP* p = Append(dwPropertyID, propoptions);
        if (!p) return false;
        p->vValue.vt = vt;
        fill(p->vValue);
        return true;
    }
};
