/*
 * Checks and keeps the binding lists that consumers register as accessors, and hands out the
 * address of each kept Accessor as its handle. Create copies the bindings only when all of them
 * pass, with a reference count of one. Find turns a handle back into its Accessor for the other
 * methods, except Release, which searches by itself because it needs the position to erase. A
 * schema passed to Create makes row accessors, and a null one makes parameter accessors.
 */
#include "AccessorSet.h"

#include <oledberr.h>

#include "ComSupport.h"
#include "ValueTransfer.h"

namespace orvsql {

namespace {

// The tests run from ordinal to parts, ownership and type, and the first failure is the status
// reported for the binding.
DBBINDSTATUS CheckBinding(const DBBINDING& b, const TableSchema* schema, bool bookmarks) {
    if (!schema) {
        // A parameter: its ordinal is checked against the statement when it runs.
        if (b.iOrdinal == 0) return DBBINDSTATUS_BADORDINAL;
        // Output parameters are refused; values only go into a statement.
        if (b.eParamIO != DBPARAMIO_INPUT) return DBBINDSTATUS_BADBINDINFO;
    } else if (b.iOrdinal > schema->columns.size() || (b.iOrdinal == 0 && !bookmarks)) {
        // Columns count from 1, so with three columns 1 to 3 pass and 4 fails. Ordinal 0 passes
        // only where the rowset has bookmarks.
        return DBBINDSTATUS_BADORDINAL;
    }
    // At least one of value, length and status has to be bound, and no other part bit may be set.
    if ((b.dwPart & (DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)) == 0 ||
        (b.dwPart & ~static_cast<DBPART>(DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)) != 0)
        return DBBINDSTATUS_BADBINDINFO;
    if (b.pObject || b.dwMemOwner != DBMEMOWNER_CLIENTOWNED) return DBBINDSTATUS_BADBINDINFO;
    if (!IsBindableType(b.wType)) return DBBINDSTATUS_UNSUPPORTEDCONVERSION;
    // A bookmark can be bound only as raw bytes or as a 64-bit integer.
    if (b.iOrdinal == 0 && b.wType != DBTYPE_BYTES && b.wType != DBTYPE_I8) return DBBINDSTATUS_UNSUPPORTEDCONVERSION;
    return DBBINDSTATUS_OK;
}

// Parts of one binding must not overlap each other within the row.
bool PartsOverlap(const DBBINDING& b) {
    struct Span {
        DBBYTEOFFSET start, size;
    };
    Span spans[3];
    int n = 0;
    if (b.dwPart & DBPART_VALUE) spans[n++] = {b.obValue, b.cbMaxLen};
    if (b.dwPart & DBPART_LENGTH) spans[n++] = {b.obLength, sizeof(DBLENGTH)};
    if (b.dwPart & DBPART_STATUS) spans[n++] = {b.obStatus, sizeof(DBSTATUS)};
    // Spans are half open. A 10-byte value at offset 0 and a 4-byte status at 8 overlap, since 0 <
    // 12 and 8 < 10; with the status at 12 they do not, since 12 < 10 is false.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (spans[i].start < spans[j].start + spans[j].size && spans[j].start < spans[i].start + spans[i].size)
                return true;
    return false;
}

}  // namespace

HRESULT AccessorSet::Create(DBACCESSORFLAGS flags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                            DBLENGTH cbRowSize, const TableSchema* schema, bool bookmarks, HACCESSOR* phAccessor,
                            DBBINDSTATUS rgStatus[]) {
    if (!phAccessor) return E_INVALIDARG;
    *phAccessor = DB_NULL_HACCESSOR;
    if (cBindings && !rgBindings) return E_INVALIDARG;
    if (flags & DBACCESSOR_PASSBYREF) return DB_E_BYREFACCESSORNOTSUPPORTED;
    // The accessor must be of exactly the kind that fits the caller: with a schema row data and
    // not parameter data, without one the reverse.
    const DBACCESSORFLAGS kind = schema ? DBACCESSOR_ROWDATA : DBACCESSOR_PARAMETERDATA;
    if ((flags & (DBACCESSOR_ROWDATA | DBACCESSOR_PARAMETERDATA)) != kind) return DB_E_BADACCESSORFLAGS;
    bool failed = false;
    // The loop goes on after a bad binding so that rgStatus gets an entry for each one; the call
    // fails only afterwards, with the handle still null.
    for (DBCOUNTITEM i = 0; i < cBindings; ++i) {
        DBBINDSTATUS status = CheckBinding(rgBindings[i], schema, bookmarks);
        if (status == DBBINDSTATUS_OK && PartsOverlap(rgBindings[i])) status = DBBINDSTATUS_BADBINDINFO;
        // A row size of 0 means that none was given, and the bounds test is skipped.
        if (status == DBBINDSTATUS_OK && cbRowSize) {
            const DBBINDING& b = rgBindings[i];
            if (((b.dwPart & DBPART_VALUE) && b.obValue + b.cbMaxLen > cbRowSize) ||
                ((b.dwPart & DBPART_LENGTH) && b.obLength + sizeof(DBLENGTH) > cbRowSize) ||
                ((b.dwPart & DBPART_STATUS) && b.obStatus + sizeof(DBSTATUS) > cbRowSize))
                status = DBBINDSTATUS_BADBINDINFO;
        }
        if (rgStatus) rgStatus[i] = status;
        failed = failed || status != DBBINDSTATUS_OK;
    }
    if (failed) return DB_E_ERRORSOCCURRED;

    auto accessor = std::make_unique<Accessor>();
    accessor->flags = flags;
    accessor->rowSize = cbRowSize;
    accessor->bindings.assign(rgBindings, rgBindings + cBindings);
    // These pointers lead to the caller's memory, which may be gone after the call, so the stored
    // copy drops them.
    for (DBBINDING& b : accessor->bindings) b.pTypeInfo = nullptr, b.pBindExt = nullptr;
    *phAccessor = reinterpret_cast<HACCESSOR>(accessor.get());
    m_accessors.push_back(std::move(accessor));
    return S_OK;
}

// The handle is compared with the kept addresses and not dereferenced, so an unknown value gives
// null. The Accessor stays at its address when the vector grows, because the vector holds only
// pointers.
Accessor* AccessorSet::Find(HACCESSOR handle) const {
    for (const auto& a : m_accessors)
        if (reinterpret_cast<HACCESSOR>(a.get()) == handle) return a.get();
    return nullptr;
}

HRESULT AccessorSet::AddRef(HACCESSOR handle, DBREFCOUNT* pcRefCount) {
    Accessor* a = Find(handle);
    if (!a) return DB_E_BADACCESSORHANDLE;
    ++a->refs;
    if (pcRefCount) *pcRefCount = a->refs;
    return S_OK;
}

HRESULT AccessorSet::Release(HACCESSOR handle, DBREFCOUNT* pcRefCount) {
    for (auto it = m_accessors.begin(); it != m_accessors.end(); ++it) {
        if (reinterpret_cast<HACCESSOR>(it->get()) != handle) continue;
        ULONG left = --(*it)->refs;
        if (pcRefCount) *pcRefCount = left;
        // Erasing destroys the Accessor with its prepared statements, so a pointer got earlier
        // from Find is then dead. The iterator is invalid too, hence the return straight after.
        if (left == 0) m_accessors.erase(it);
        return S_OK;
    }
    return DB_E_BADACCESSORHANDLE;
}

HRESULT AccessorSet::GetBindings(HACCESSOR handle, DBACCESSORFLAGS* pdwFlags, DBCOUNTITEM* pcBindings,
                                 DBBINDING** prgBindings) const {
    if (!pdwFlags || !pcBindings || !prgBindings) return E_INVALIDARG;
    *pcBindings = 0;
    *prgBindings = nullptr;
    Accessor* a = Find(handle);
    if (!a) return DB_E_BADACCESSORHANDLE;
    // The copy is task memory that the caller frees. An accessor without bindings succeeds with a
    // count of 0 and a null array.
    TaskArray<DBBINDING> copy(a->bindings.size());
    if (copy.Failed()) return E_OUTOFMEMORY;
    for (size_t i = 0; i < a->bindings.size(); ++i) copy[i] = a->bindings[i];
    *pdwFlags = a->flags;
    *pcBindings = a->bindings.size();
    *prgBindings = copy.Detach();
    return S_OK;
}

}  // namespace orvsql
