/*
 * Keeps one VARIANT for each entry of a property table and serves the OLE DB calls that read,
 * describe and set them. The store owns the values but only points at the definitions, so the
 * table must outlive it. Consumers come in through Set, Get and GetInfo, where an unknown or
 * refused property becomes a status or flag on its own item and the returned HRESULT sums the
 * items up. The provider's own code uses the typed getters, and SetBool and SetText, which bypass
 * the writable check that SetOne makes for consumers.
 */
#include "PropertyStore.h"
#include "ErrorsResult.h"

#include <oledberr.h>

#include "ComSupport.h"

namespace orvsql {

PropertyStore::PropertyStore(const PropertyDef* defs, size_t count) {
    m_entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entry e{&defs[i], {}};
        VariantInit(&e.value);
        e.value.vt = defs[i].type;
        switch (defs[i].type) {
        case VT_BOOL: e.value.boolVal = defs[i].defaultNumber ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_I2: e.value.iVal = static_cast<SHORT>(defs[i].defaultNumber); break;
        case VT_I4: e.value.lVal = defs[i].defaultNumber; break;
        case VT_BSTR: e.value.bstrVal = defs[i].defaultText ? SysAllocString(defs[i].defaultText) : nullptr; break;
        // A type without a case here starts with no value at all.
        default: e.value.vt = VT_EMPTY; break;
        }
        // This copies the BSTR pointer, not the text. The local e is not cleared, so the stored
        // entry becomes the owner and the destructor frees it.
        m_entries.push_back(e);
    }
}

PropertyStore::~PropertyStore() {
    for (Entry& e : m_entries) VariantClear(&e.value);
}

const PropertyStore::Entry* PropertyStore::Find(const GUID& set, DBPROPID id) const {
    for (const Entry& e : m_entries)
        if (e.def->id == id && IsEqualGUID(*e.def->set, set)) return &e;
    return nullptr;
}

PropertyStore::Entry* PropertyStore::Find(const GUID& set, DBPROPID id) {
    // Shares the const search; casting the const away is valid because this object is not const
    // here.
    return const_cast<Entry*>(static_cast<const PropertyStore*>(this)->Find(set, id));
}

bool PropertyStore::HoldsSet(const GUID& set) const {
    for (const Entry& e : m_entries)
        if (IsEqualGUID(*e.def->set, set)) return true;
    return false;
}

// Checks one property and stores it, returning its status. The type must match the definition
// exactly, with no conversion: a VT_I2 value for a VT_I4 property is a bad value. The new value is
// built in a local first, so the old one survives each failure.
DBPROPSTATUS PropertyStore::SetOne(DBPROP& prop, const GUID& set) {
    Entry* e = Find(set, prop.dwPropertyID);
    if (!e) return DBPROPSTATUS_NOTSUPPORTED;
    if (prop.dwOptions != DBPROPOPTIONS_REQUIRED && prop.dwOptions != DBPROPOPTIONS_OPTIONAL)
        return DBPROPSTATUS_BADOPTION;
    VARIANT value;
    VariantInit(&value);
    if (prop.vValue.vt == VT_EMPTY) {
        // VT_EMPTY asks for the default.
        PropertyDef def = *e->def;
        // A temporary store of one entry rebuilds the default by the constructor's own rules. The
        // copy is needed because that store frees its value at the end of this block.
        PropertyStore defaults(&def, 1);
        if (FAILED(VariantCopy(&value, &defaults.m_entries[0].value))) return DBPROPSTATUS_BADVALUE;
    } else if (prop.vValue.vt != e->def->type) {
        return DBPROPSTATUS_BADVALUE;
    } else if (FAILED(VariantCopy(&value, &prop.vValue))) {
        return DBPROPSTATUS_BADVALUE;
    }
    if (!e->def->writable) {
        // Writing a read-only property succeeds when the value equals the current one, and nothing
        // is stored. A different value is not settable.
        bool same = VarCmp(&value, &e->value, LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ);
        VariantClear(&value);
        return same ? DBPROPSTATUS_OK : DBPROPSTATUS_NOTSETTABLE;
    }
    VariantClear(&e->value);
    // Ownership moves with this plain assignment, so value must not be cleared afterwards.
    e->value = value;
    return DBPROPSTATUS_OK;
}

HRESULT PropertyStore::Set(ULONG cSets, DBPROPSET* sets) {
    if (cSets && !sets) return E_INVALIDARG;
    // All arrays are checked before the first property is touched, so a malformed call changes
    // nothing. After that, properties already stored stay stored when a later one fails.
    for (ULONG s = 0; s < cSets; ++s)
        if (sets[s].cProperties && !sets[s].rgProperties) return E_INVALIDARG;
    ULONG total = 0, failed = 0;
    for (ULONG s = 0; s < cSets; ++s) {
        for (ULONG p = 0; p < sets[s].cProperties; ++p) {
            DBPROP& prop = sets[s].rgProperties[p];
            ++total;
            prop.dwStatus = SetOne(prop, sets[s].guidPropertySet);
            if (prop.dwStatus != DBPROPSTATUS_OK) {
                ++failed;
                // A failed optional property is reported as not set, except for a bad option, but
                // it still counts as failed: one failure among three properties gives
                // DB_S_ERRORSOCCURRED, three give DB_E_ERRORSOCCURRED.
                if (prop.dwOptions == DBPROPOPTIONS_OPTIONAL && prop.dwStatus != DBPROPSTATUS_BADOPTION)
                    prop.dwStatus = DBPROPSTATUS_NOTSET;
            }
        }
    }
    return ErrorsResult(failed, total);
}

// Fills one set of a Get result. With no ids it lists the set's properties in table order;
// otherwise each requested id gets a slot in the order asked, unknown ones included, so the
// consumer can match results to its request.
HRESULT PropertyStore::FillSet(const GUID& set, ULONG cIds, const DBPROPID* ids, DBPROPSET& out) const {
    std::vector<DBPROPID> wanted;
    if (cIds) {
        wanted.assign(ids, ids + cIds);
    } else {
        for (const Entry& e : m_entries)
            if (IsEqualGUID(*e.def->set, set)) wanted.push_back(e.def->id);
    }
    out.guidPropertySet = set;
    out.cProperties = 0;
    TaskArray<DBPROP> props(wanted.size());
    if (props.Failed()) return E_OUTOFMEMORY;
    ULONG missing = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        DBPROP& p = props[i];
        p.dwPropertyID = wanted[i];
        p.dwOptions = DBPROPOPTIONS_REQUIRED;
        p.colid = DB_NULLID;
        VariantInit(&p.vValue);
        const Entry* e = Find(set, wanted[i]);
        if (!e) {
            p.dwStatus = DBPROPSTATUS_NOTSUPPORTED;
            ++missing;
        } else {
            p.dwStatus = DBPROPSTATUS_OK;
            // The consumer gets a copy of its own, which it has to clear.
            VariantCopy(&p.vValue, const_cast<VARIANT*>(&e->value));
        }
    }
    // The count and array are published only once the slots are filled, so an allocation failure
    // leaves out with zero properties.
    out.cProperties = static_cast<ULONG>(wanted.size());
    out.rgProperties = props.Detach();
    return ErrorsResult(missing, wanted.size());
}

// Every set this store holds when none is named.
std::vector<GUID> PropertyStore::RequestedSets(ULONG cIdSets, const DBPROPIDSET* idSets) const {
    std::vector<GUID> sets;
    if (cIdSets == 0) {
        for (const Entry& e : m_entries) {
            bool seen = false;
            for (const GUID& g : sets) seen = seen || IsEqualGUID(g, *e.def->set);
            if (!seen) sets.push_back(*e.def->set);
        }
    } else {
        // Named sets keep the caller's order, with duplicates and unknown sets left in, because
        // Get and GetInfo use the same index for this result and for idSets.
        for (ULONG s = 0; s < cIdSets; ++s) sets.push_back(idSets[s].guidPropertySet);
    }
    return sets;
}

HRESULT PropertyStore::Get(ULONG cIdSets, const DBPROPIDSET* idSets, ULONG* pcSets, DBPROPSET** ppSets) const {
    if (!pcSets || !ppSets) return E_INVALIDARG;
    *pcSets = 0;
    *ppSets = nullptr;
    if (cIdSets && !idSets) return E_INVALIDARG;
    for (ULONG s = 0; s < cIdSets; ++s)
        if (idSets[s].cPropertyIDs && !idSets[s].rgPropertyIDs) return E_INVALIDARG;

    std::vector<GUID> sets = RequestedSets(cIdSets, idSets);
    TaskArray<DBPROPSET> out(sets.size());
    if (out.Failed()) return E_OUTOFMEMORY;
    size_t ok = 0, errors = 0;
    for (size_t s = 0; s < sets.size(); ++s) {
        // When no set is named, idSets may be null and must not be indexed. Zero ids then ask for
        // the whole set.
        ULONG cIds = cIdSets ? idSets[s].cPropertyIDs : 0;
        const DBPROPID* ids = cIdSets ? idSets[s].rgPropertyIDs : nullptr;
        out[s].rgProperties = nullptr;
        out[s].guidPropertySet = sets[s];
        out[s].cProperties = 0;
        // An unknown set asked for without ids has to be caught here: FillSet would find nothing
        // to list, count nothing missing and report success.
        HRESULT hr = (cIds == 0 && !HoldsSet(sets[s])) ? DB_E_ERRORSOCCURRED : FillSet(sets[s], cIds, ids, out[s]);
        if (hr == E_OUTOFMEMORY) {
            // The sets before this one have already handed their arrays to out, so their values
            // and arrays are freed by hand. The current set has none, since its allocation is what
            // failed.
            for (size_t i = 0; i < s; ++i) {
                for (ULONG p = 0; p < out[i].cProperties; ++p) VariantClear(&out[i].rgProperties[p].vValue);
                CoTaskMemFree(out[i].rgProperties);
            }
            return hr;
        }
        // A partly filled set counts in both totals. One full and one partly filled set give ok 2
        // and errors 1, so DB_S_ERRORSOCCURRED; a single set with nothing found gives ok 0 and
        // DB_E_ERRORSOCCURRED.
        if (hr != DB_E_ERRORSOCCURRED) ++ok;
        if (hr != S_OK) ++errors;
    }
    *pcSets = static_cast<ULONG>(sets.size());
    *ppSets = out.Detach();
    if (errors == 0) return S_OK;
    return ok ? DB_S_ERRORSOCCURRED : DB_E_ERRORSOCCURRED;
}

HRESULT PropertyStore::GetInfo(ULONG cIdSets, const DBPROPIDSET* idSets, ULONG* pcInfoSets, DBPROPINFOSET** ppInfoSets,
                               OLECHAR** ppDescBuffer) const {
    if (!pcInfoSets || !ppInfoSets) return E_INVALIDARG;
    *pcInfoSets = 0;
    *ppInfoSets = nullptr;
    if (ppDescBuffer) *ppDescBuffer = nullptr;
    if (cIdSets && !idSets) return E_INVALIDARG;

    std::vector<GUID> sets = RequestedSets(cIdSets, idSets);
    // Descriptions go into one buffer, so the caller frees them at once.
    size_t descChars = 0;
    // Each description is counted with its terminator, so "Mode" takes 5 characters.
    for (const Entry& e : m_entries) descChars += wcslen(e.def->description) + 1;
    TaskArray<OLECHAR> desc(ppDescBuffer ? descChars : 0);
    if (desc.Failed()) return E_OUTOFMEMORY;
    OLECHAR* next = desc.Get();

    TaskArray<DBPROPINFOSET> out(sets.size());
    if (out.Failed()) return E_OUTOFMEMORY;
    bool anyMissing = false, anyFound = false;
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<const Entry*> entries;
        std::vector<DBPROPID> ids;
        if (cIdSets && idSets[s].cPropertyIDs) {
            ids.assign(idSets[s].rgPropertyIDs, idSets[s].rgPropertyIDs + idSets[s].cPropertyIDs);
        } else {
            for (const Entry& e : m_entries)
                if (IsEqualGUID(*e.def->set, sets[s])) ids.push_back(e.def->id);
        }
        TaskArray<DBPROPINFO> infos(ids.size());
        if (infos.Failed()) return E_OUTOFMEMORY;
        for (size_t i = 0; i < ids.size(); ++i) {
            DBPROPINFO& info = infos[i];
            const Entry* e = Find(sets[s], ids[i]);
            info.dwPropertyID = ids[i];
            info.pwszDescription = nullptr;
            VariantInit(&info.vValues);
            if (!e) {
                // An unknown id keeps its slot, flagged as not supported, so the infos stay in
                // step with the ids requested.
                info.dwFlags = DBPROPFLAGS_NOTSUPPORTED;
                info.vtType = VT_EMPTY;
                anyMissing = true;
                continue;
            }
            anyFound = true;
            info.vtType = e->def->type;
            // The flags combine access and set: a writable property of DBPROPSET_DBINIT gets read,
            // write and DBINIT.
            info.dwFlags = DBPROPFLAGS_READ | (e->def->writable ? DBPROPFLAGS_WRITE : 0) |
                           (IsEqualGUID(sets[s], DBPROPSET_DBINIT) ? DBPROPFLAGS_DBINIT : 0) |
                           (IsEqualGUID(sets[s], DBPROPSET_ROWSET) ? DBPROPFLAGS_ROWSET : 0) |
                           (IsEqualGUID(sets[s], DBPROPSET_SESSION) ? DBPROPFLAGS_SESSION : 0) |
                           (IsEqualGUID(sets[s], DBPROPSET_DATASOURCEINFO) ? DBPROPFLAGS_DATASOURCEINFO : 0);
            if (next) {
                wcscpy(next, e->def->description);
                info.pwszDescription = next;
                next += wcslen(next) + 1;
            }
        }
        out[s].guidPropertySet = sets[s];
        out[s].cPropertyInfos = static_cast<ULONG>(ids.size());
        out[s].rgPropertyInfos = infos.Detach();
    }
    *pcInfoSets = static_cast<ULONG>(sets.size());
    *ppInfoSets = out.Detach();
    if (ppDescBuffer) *ppDescBuffer = desc.Detach();
    if (!anyMissing) return S_OK;
    // Unlike Get, this judges by property and not by set: a single known property in any of the
    // sets turns the failure into a partial success.
    return anyFound ? DB_S_ERRORSOCCURRED : DB_E_ERRORSOCCURRED;
}

bool PropertyStore::Bool(const GUID& set, DBPROPID id) const {
    const Entry* e = Find(set, id);
    // A missing property or another type reads as false. Comparing with VARIANT_FALSE lets a
    // consumer's nonzero value other than VARIANT_TRUE count as true.
    return e && e->value.vt == VT_BOOL && e->value.boolVal != VARIANT_FALSE;
}

LONG PropertyStore::Number(const GUID& set, DBPROPID id) const {
    const Entry* e = Find(set, id);
    // A missing or non-integer property also reads as 0, so the caller cannot tell that from a
    // stored 0.
    if (!e) return 0;
    if (e->value.vt == VT_I4) return e->value.lVal;
    if (e->value.vt == VT_I2) return e->value.iVal;
    return 0;
}

std::wstring PropertyStore::Text(const GUID& set, DBPROPID id) const {
    const Entry* e = Find(set, id);
    if (!e || e->value.vt != VT_BSTR || !e->value.bstrVal) return std::wstring();
    // Taking the length from the BSTR keeps characters after an embedded null.
    return std::wstring(e->value.bstrVal, SysStringLen(e->value.bstrVal));
}

void PropertyStore::SetBool(const GUID& set, DBPROPID id, bool value) {
    // Only boolVal is written and the type stays as it is, so this suits VT_BOOL properties alone.
    // An unknown property is ignored.
    if (Entry* e = Find(set, id)) e->value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void PropertyStore::SetText(const GUID& set, DBPROPID id, const wchar_t* text) {
    if (Entry* e = Find(set, id)) {
        // Frees the old string and resets the type to VT_EMPTY, which is why vt is set again.
        // SysAllocString copies text, so the caller keeps its own buffer.
        VariantClear(&e->value);
        e->value.vt = VT_BSTR;
        e->value.bstrVal = SysAllocString(text);
    }
}

}  // namespace orvsql
