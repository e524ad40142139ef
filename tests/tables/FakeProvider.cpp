/*
 * Stands in for an OLE DB provider, with a rowset held in memory and a session that opens it under
 * one table name. A consumer gets the rowset from OpenRowset, describes its buffer with
 * CreateAccessor, fetches row handles with GetNextRows, and moves values with GetData, SetData or
 * InsertRow. Cells are optional texts, converted to and from the type each binding names. The
 * rowset counts the handles and accessors it gives out and takes back, so that a test can find a
 * leak.
 */
#include "FakeProvider.h"

#include <cstring>
#include <cwchar>

namespace tables_test {

// Knows IUnknown alone; a successful call adds a reference that the caller must release.
STDMETHODIMP CountedUnknown::QueryInterface(REFIID iid, void** ppv) {
    if (iid != IID_IUnknown) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

FakeRowset::FakeRowset(std::vector<FakeColumn> columns, std::vector<FakeRow> rows, bool bChangeable)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_bChangeable(bChangeable) {}

// IRowsetChange is offered only when the rowset was made changeable, so a consumer can also be
// tried against a read-only one. IUnknown is answered through IRowset, which gives the same
// pointer each time, as COM identity requires.
STDMETHODIMP FakeRowset::QueryInterface(REFIID iid, void** ppv) {
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IRowset) *ppv = static_cast<IRowset*>(this);
    else if (iid == IID_IAccessor) *ppv = static_cast<IAccessor*>(this);
    else if (iid == IID_IColumnsInfo) *ppv = static_cast<IColumnsInfo*>(this);
    else if (iid == IID_IRowsetChange && m_bChangeable) *ppv = static_cast<IRowsetChange*>(this);
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// A handle is the row's index plus 1, and is valid while its reference count is above zero.
bool FakeRowset::ValidRow(HROW hRow) const { return m_heldRows.count(hRow) != 0; }

// Stops at the first handle that is not held; the rows before it keep their added reference.
STDMETHODIMP FakeRowset::AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT*, DBROWSTATUS*) {
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        if (!ValidRow(rghRows[i])) return DB_E_ERRORSOCCURRED;
        ++m_heldRows[rghRows[i]];
        ++m_counts.rowAddRefs;
    }
    return S_OK;
}

STDMETHODIMP FakeRowset::ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS*, DBREFCOUNT*,
                                     DBROWSTATUS*) {
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        auto it = m_heldRows.find(rghRows[i]);
        if (it == m_heldRows.end()) return DB_E_ERRORSOCCURRED;
        ++m_counts.rowsReleased;
        // The entry goes with the last reference, and from then on ValidRow refuses the handle.
        if (--it->second == 0) m_heldRows.erase(it);
    }
    return S_OK;
}

STDMETHODIMP FakeRowset::RestartPosition(HCHAPTER) {
    m_position = 0;
    return S_OK;
}

// The position is the number of rows before the cursor. With three rows, a first fetch of two
// gives handles 1 and 2 and position 2; the next gives handle 3 with DB_S_ENDOFROWSET and position
// 3. The caller passes an array with room for the rows, as none is allocated here.
STDMETHODIMP FakeRowset::GetNextRows(HCHAPTER, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                                     HROW** prghRows) {
    *pcRowsObtained = 0;
    if (cRows == 0 || cRows < -1) return E_NOTIMPL;  // forward blocks, or one row backwards
    LONG count = static_cast<LONG>(m_rows.size());
    // From position 0, going backwards starts at the end. With three rows, offset -1 and one row
    // forward, or offset 0 and one row backwards, both fetch handle 3.
    if (m_position == 0 && (lRowsOffset < 0 || cRows < 0)) m_position = count;
    LONG position = m_position + lRowsOffset;
    LONG row = cRows > 0 ? position : position - 1;
    if (row < 0 || row >= count) {
        // Kept between 0 and the row count, so a later fetch starts from a valid place. This exit
        // gives no row and is not counted as a fetch call.
        m_position = position < 0 ? 0 : (position > count ? count : position);
        return DB_S_ENDOFROWSET;
    }
    LONG wanted = cRows > 0 ? static_cast<LONG>(cRows) : 1;
    LONG obtained = 0;
    for (; obtained < wanted && row + obtained < count; ++obtained) {
        HROW hRow = static_cast<HROW>(row + obtained + 1);
        ++m_heldRows[hRow];
        ++m_counts.rowsFetched;
        (*prghRows)[obtained] = hRow;
    }
    // Forwards, the cursor ends up after the last row fetched; backwards, before the one fetched,
    // so the next step back gives its predecessor.
    m_position = cRows > 0 ? row + obtained : row;
    *pcRowsObtained = static_cast<DBCOUNTITEM>(obtained);
    ++m_counts.fetchCalls;
    // A short block still hands over held rows, which the caller must release although the result
    // says the end was reached.
    return obtained < wanted ? DB_S_ENDOFROWSET : S_OK;
}

STDMETHODIMP FakeRowset::CreateAccessor(DBACCESSORFLAGS dwFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                                        DBLENGTH cbRowSize, HACCESSOR* phAccessor, DBBINDSTATUS*) {
    *phAccessor = DB_NULL_HACCESSOR;
    if (dwFlags != DBACCESSOR_ROWDATA) return DB_E_BADACCESSORFLAGS;
    for (DBCOUNTITEM i = 0; i < cBindings; ++i)
        if (rgBindings[i].iOrdinal > m_columns.size()) return DB_E_ERRORSOCCURRED;
    HACCESSOR h = m_nextAccessor++;
    // The bindings are copied, so the caller's array need not outlive the call.
    m_accessors[h].assign(rgBindings, rgBindings + cBindings);
    m_lastRowSize = cbRowSize;
    ++m_counts.accessorsCreated;
    *phAccessor = h;
    return S_OK;
}

STDMETHODIMP FakeRowset::ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    // The first release ends the accessor, whatever the number of its users, hence the count of 0
    // reported.
    if (!m_accessors.erase(hAccessor)) return DB_E_BADACCESSORHANDLE;
    ++m_counts.accessorsReleased;
    if (pcRefCount) *pcRefCount = 0;
    return S_OK;
}

// Fills the caller's buffer at the offsets of the accessor's bindings. The result is S_OK even
// when a single column could not be delivered; that shows in the column's status.
STDMETHODIMP FakeRowset::GetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    if (!ValidRow(hRow)) return DB_E_BADROWHANDLE;
    auto accessor = m_accessors.find(hAccessor);
    if (accessor == m_accessors.end()) return DB_E_BADACCESSORHANDLE;
    const FakeRow& row = m_rows[hRow - 1];
    BYTE* p = static_cast<BYTE*>(pData);
    for (const DBBINDING& b : accessor->second) {
        // Only the parts the binding names are written.
        DBSTATUS unboundStatus;
        DBLENGTH unboundLength;
        DBSTATUS& status = (b.dwPart & DBPART_STATUS) ? *reinterpret_cast<DBSTATUS*>(p + b.obStatus) : unboundStatus;
        DBLENGTH& length = (b.dwPart & DBPART_LENGTH) ? *reinterpret_cast<DBLENGTH*>(p + b.obLength) : unboundLength;
        const std::optional<std::wstring>& cell = row[b.iOrdinal - 1];
        // A null cell leaves the value bytes in the buffer untouched.
        if (!cell) {
            status = DBSTATUS_S_ISNULL;
            length = 0;
            continue;
        }
        status = DBSTATUS_S_OK;
        BYTE* value = p + b.obValue;
        switch (b.wType) {
        case DBTYPE_I4:
            *reinterpret_cast<LONG*>(value) = std::wcstol(cell->c_str(), nullptr, 10);
            length = sizeof(LONG);
            break;
        case DBTYPE_DATE:
        case DBTYPE_R8:
            *reinterpret_cast<double*>(value) = std::wcstod(cell->c_str(), nullptr);
            length = sizeof(double);
            break;
        case DBTYPE_WSTR: {
            DBLENGTH cbText = cell->size() * sizeof(wchar_t);
            // Room is kept for the closing null and rounded down to whole characters. "Family" is
            // 12 bytes; with cbMaxLen 10 there is room for 8, so "Fami" and a null are written,
            // with length 12 and the truncated status.
            DBLENGTH cbRoom = b.cbMaxLen >= sizeof(wchar_t) ? b.cbMaxLen - sizeof(wchar_t) : 0;
            cbRoom -= cbRoom % sizeof(wchar_t);
            DBLENGTH cbCopy = cbText < cbRoom ? cbText : cbRoom;
            if (b.cbMaxLen >= sizeof(wchar_t)) {
                std::memcpy(value, cell->data(), cbCopy);
                reinterpret_cast<wchar_t*>(value)[cbCopy / sizeof(wchar_t)] = 0;
            }
            // The full length, not the copied one, so the caller can tell how much room the text
            // needs.
            length = cbText;
            if (cbCopy < cbText) status = DBSTATUS_S_TRUNCATED;
            break;
        }
        default: status = DBSTATUS_E_CANTCONVERTVALUE;
        }
    }
    return S_OK;
}

// Turns the bound values back into cell texts for SetData and InsertRow; columns the accessor does
// not bind keep what they had. A length counts bytes, so 12 makes a text of 6 characters. Types
// other than DBTYPE_I4 and DBTYPE_WSTR are read as a double, and 1.5 is stored as "1.500000".
HRESULT FakeRowset::Write(size_t iRow, HACCESSOR hAccessor, const void* pData) {
    auto accessor = m_accessors.find(hAccessor);
    if (accessor == m_accessors.end()) return DB_E_BADACCESSORHANDLE;
    const BYTE* p = static_cast<const BYTE*>(pData);
    FakeRow& row = m_rows[iRow];
    for (const DBBINDING& b : accessor->second) {
        // Without a status part the value is there; without a length part a text ends at its null.
        DBSTATUS status = (b.dwPart & DBPART_STATUS) ? *reinterpret_cast<const DBSTATUS*>(p + b.obStatus)
                                                     : static_cast<DBSTATUS>(DBSTATUS_S_OK);
        std::optional<std::wstring>& cell = row[b.iOrdinal - 1];
        const BYTE* value = p + b.obValue;
        const auto* text = reinterpret_cast<const wchar_t*>(value);
        if (status == DBSTATUS_S_ISNULL) cell.reset();
        else if (b.wType == DBTYPE_I4) cell = std::to_wstring(*reinterpret_cast<const LONG*>(value));
        else if (b.wType == DBTYPE_WSTR)
            cell = (b.dwPart & DBPART_LENGTH)
                       ? std::wstring(text, *reinterpret_cast<const DBLENGTH*>(p + b.obLength) / sizeof(wchar_t))
                       : std::wstring(text);
        else cell = std::to_wstring(*reinterpret_cast<const double*>(value));
    }
    // Counted once per row written, however many columns were bound.
    ++m_counts.changes;
    return S_OK;
}

STDMETHODIMP FakeRowset::SetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    if (!ValidRow(hRow)) return DB_E_BADROWHANDLE;
    return Write(hRow - 1, hAccessor, pData);
}

STDMETHODIMP FakeRowset::InsertRow(HCHAPTER, HACCESSOR hAccessor, void* pData, HROW* phRow) {
    // The new row starts with all cells null, so columns left unbound stay null. It is taken off
    // again when the accessor turns out to be unknown.
    m_rows.emplace_back(m_columns.size());
    HRESULT hr = Write(m_rows.size() - 1, hAccessor, pData);
    if (FAILED(hr)) {
        m_rows.pop_back();
        return hr;
    }
    if (phRow) {
        *phRow = static_cast<HROW>(m_rows.size());
        // The handle handed back is held like a fetched one and counted as such, so it has to be
        // released too.
        ++m_heldRows[*phRow];
        ++m_counts.rowsFetched;
    }
    return S_OK;
}

STDMETHODIMP FakeRowset::DeleteRows(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBROWSTATUS rgRowStatus[]) {
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        if (!ValidRow(rghRows[i])) return DB_E_ERRORSOCCURRED;
        // The row is emptied but stays in place: handles are positions, and erasing it would make
        // the later ones name other rows. Later fetches still return it, with null cells.
        for (auto& cell : m_rows[rghRows[i] - 1]) cell.reset();
        if (rgRowStatus) rgRowStatus[i] = DBROWSTATUS_S_OK;
        ++m_counts.changes;
    }
    return S_OK;
}

// Returns two blocks that the caller frees with CoTaskMemFree: the column records, and one buffer
// with all names. The records point into that buffer, so it must live as long as they are used.
STDMETHODIMP FakeRowset::GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
    size_t cchNames = 0;
    // One more for each closing null: "Id" and "Name" take 3 + 5 = 8 characters, and the second
    // name starts at offset 3.
    for (const FakeColumn& c : m_columns) cchNames += c.name.size() + 1;
    auto* info = static_cast<DBCOLUMNINFO*>(CoTaskMemAlloc(sizeof(DBCOLUMNINFO) * m_columns.size()));
    auto* names = static_cast<OLECHAR*>(CoTaskMemAlloc(sizeof(OLECHAR) * (cchNames ? cchNames : 1)));
    OLECHAR* next = names;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        std::memset(&info[i], 0, sizeof(DBCOLUMNINFO));
        std::memcpy(next, m_columns[i].name.c_str(), (m_columns[i].name.size() + 1) * sizeof(OLECHAR));
        info[i].pwszName = next;
        info[i].iOrdinal = i + 1;
        info[i].wType = m_columns[i].type;
        info[i].ulColumnSize = m_columns[i].type == DBTYPE_WSTR ? 255 : 4;
        next += m_columns[i].name.size() + 1;
    }
    *pcColumns = m_columns.size();
    *prgInfo = info;
    *ppStringsBuffer = names;
    return S_OK;
}

STDMETHODIMP FakeSession::QueryInterface(REFIID iid, void** ppv) {
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOpenRowset) return E_NOINTERFACE;
    *ppv = static_cast<IOpenRowset*>(this);
    AddRef();
    return S_OK;
}

// Hands out the same rowset at every successful call, so its position and counts carry over from
// one opening to the next.
STDMETHODIMP FakeSession::OpenRowset(IUnknown*, DBID* pTableID, DBID*, REFIID riid, ULONG cPropertySets,
                                     DBPROPSET rgPropertySets[], IUnknown** ppRowset) {
    *ppRowset = nullptr;
    // Noted before the name is checked, so a refused call can be examined as well. The property
    // sets are kept as the caller's pointer, to be read only while that array exists.
    m_cLastPropSets = cPropertySets;
    m_pLastPropSets = rgPropertySets;
    m_lastName = pTableID && pTableID->eKind == DBKIND_NAME && pTableID->uName.pwszName ? pTableID->uName.pwszName
                                                                                        : L"";
    if (m_lastName != m_table) return DB_E_NOTABLE;
    // Adds the reference the caller will own, and fails when the rowset lacks the interface asked
    // for.
    return m_pRowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
}

}  // namespace tables_test
