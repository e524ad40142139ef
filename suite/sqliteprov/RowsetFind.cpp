// Finding the next row whose column compares as asked with a value.
#include "Rowset.h"

#include <oledberr.h>

#include <cwchar>

namespace orvsql {

namespace {

const DBCOMPAREOP kCaseFlags = DBCOMPAREOPS_CASESENSITIVE | DBCOMPAREOPS_CASEINSENSITIVE;

bool IsNumeric(DBTYPE t) {
    switch (t) {
    case DBTYPE_I1:
    case DBTYPE_UI1:
    case DBTYPE_I2:
    case DBTYPE_UI2:
    case DBTYPE_I4:
    case DBTYPE_UI4:
    case DBTYPE_I8:
    case DBTYPE_R4:
    case DBTYPE_R8:
    case DBTYPE_DATE: return true;
    default: return false;
    }
}

double NumberAt(DBTYPE t, const BYTE* p) {
    switch (t) {
    case DBTYPE_I1: return *reinterpret_cast<const signed char*>(p);
    case DBTYPE_UI1: return *p;
    case DBTYPE_I2: return *reinterpret_cast<const SHORT*>(p);
    case DBTYPE_UI2: return *reinterpret_cast<const USHORT*>(p);
    case DBTYPE_I4: return *reinterpret_cast<const LONG*>(p);
    case DBTYPE_UI4: return *reinterpret_cast<const ULONG*>(p);
    case DBTYPE_I8: return static_cast<double>(*reinterpret_cast<const LONGLONG*>(p));
    case DBTYPE_R4: return *reinterpret_cast<const float*>(p);
    default: return *reinterpret_cast<const double*>(p);
    }
}

// The comparison of a row's value with the one sought: <0, 0, >0.
int CompareValues(DBTYPE t, const BYTE* row, DBLENGTH rowBytes, const BYTE* sought, DBLENGTH soughtBytes,
                  bool caseSensitive) {
    if (IsNumeric(t)) {
        double a = NumberAt(t, row), b = NumberAt(t, sought);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (t == DBTYPE_WSTR) {
        int n = CompareStringW(LOCALE_INVARIANT, caseSensitive ? 0 : NORM_IGNORECASE,
                               reinterpret_cast<const wchar_t*>(row), static_cast<int>(rowBytes / sizeof(wchar_t)),
                               reinterpret_cast<const wchar_t*>(sought),
                               static_cast<int>(soughtBytes / sizeof(wchar_t)));
        return n - CSTR_EQUAL;
    }
    DBLENGTH n = rowBytes < soughtBytes ? rowBytes : soughtBytes;
    int c = memcmp(row, sought, n);
    if (c != 0) return c;
    return rowBytes < soughtBytes ? -1 : rowBytes > soughtBytes ? 1 : 0;
}

bool TextFind(const BYTE* row, DBLENGTH rowBytes, const BYTE* sought, DBLENGTH soughtBytes, bool caseSensitive,
              bool prefixOnly) {
    int rowChars = static_cast<int>(rowBytes / sizeof(wchar_t));
    int soughtChars = static_cast<int>(soughtBytes / sizeof(wchar_t));
    const wchar_t* r = reinterpret_cast<const wchar_t*>(row);
    const wchar_t* s = reinterpret_cast<const wchar_t*>(sought);
    for (int start = 0; start + soughtChars <= rowChars; ++start) {
        if (CompareStringW(LOCALE_INVARIANT, caseSensitive ? 0 : NORM_IGNORECASE, r + start, soughtChars, s,
                           soughtChars) == CSTR_EQUAL)
            return true;
        if (prefixOnly) break;
    }
    return false;
}

bool Matches(DBCOMPAREOP op, DBTYPE t, bool rowNull, const BYTE* row, DBLENGTH rowBytes, bool soughtNull,
             const BYTE* sought, DBLENGTH soughtBytes) {
    bool caseSensitive = (op & DBCOMPAREOPS_CASEINSENSITIVE) == 0;
    DBCOMPAREOP base = op & ~kCaseFlags;
    if (base == DBCOMPAREOPS_IGNORE) return true;
    // A null equals only a null; not equal to a value is a row that has one.
    if (rowNull || soughtNull) {
        if (base == DBCOMPAREOPS_EQ) return rowNull == soughtNull;
        return base == DBCOMPAREOPS_NE && soughtNull && !rowNull;
    }
    switch (base) {
    case DBCOMPAREOPS_BEGINSWITH: return TextFind(row, rowBytes, sought, soughtBytes, caseSensitive, true);
    case DBCOMPAREOPS_NOTBEGINSWITH: return !TextFind(row, rowBytes, sought, soughtBytes, caseSensitive, true);
    case DBCOMPAREOPS_CONTAINS: return TextFind(row, rowBytes, sought, soughtBytes, caseSensitive, false);
    case DBCOMPAREOPS_NOTCONTAINS: return !TextFind(row, rowBytes, sought, soughtBytes, caseSensitive, false);
    default: break;
    }
    int c = CompareValues(t, row, rowBytes, sought, soughtBytes, caseSensitive);
    switch (base) {
    case DBCOMPAREOPS_LT: return c < 0;
    case DBCOMPAREOPS_LE: return c <= 0;
    case DBCOMPAREOPS_EQ: return c == 0;
    case DBCOMPAREOPS_GE: return c >= 0;
    case DBCOMPAREOPS_GT: return c > 0;
    case DBCOMPAREOPS_NE: return c != 0;
    default: return false;
    }
}

bool ValidOperator(DBCOMPAREOP op, DBTYPE t) {
    DBCOMPAREOP base = op & ~kCaseFlags;
    if ((op & kCaseFlags) == kCaseFlags) return false;
    switch (base) {
    case DBCOMPAREOPS_EQ:
    case DBCOMPAREOPS_NE:
    case DBCOMPAREOPS_IGNORE: return true;
    case DBCOMPAREOPS_LT:
    case DBCOMPAREOPS_LE:
    case DBCOMPAREOPS_GT:
    case DBCOMPAREOPS_GE: return t != DBTYPE_BOOL;
    case DBCOMPAREOPS_BEGINSWITH:
    case DBCOMPAREOPS_CONTAINS:
    case DBCOMPAREOPS_NOTBEGINSWITH:
    case DBCOMPAREOPS_NOTCONTAINS: return t == DBTYPE_WSTR;
    default: return false;
    }
}

// A row's value of the sought column in the sought type, read whole: value last, so that
// the buffer can grow to a value longer than it.
class WholeValue {
public:
    explicit WholeValue(const DBBINDING& sought) {
        DBBINDING b = sought;
        b.obStatus = 0;
        b.obLength = 8;
        b.obValue = kValueAt;
        b.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
        m_accessor.bindings.push_back(b);
        Fit(sought.cbMaxLen > kFixedRoom ? sought.cbMaxLen : kFixedRoom);
    }
    const Accessor& Binding() const { return m_accessor; }
    BYTE* Data() { return m_buffer.data(); }
    const BYTE* Value() const { return m_buffer.data() + kValueAt; }
    DBSTATUS Status() const { return *reinterpret_cast<const DBSTATUS*>(m_buffer.data()); }
    DBLENGTH Length() const { return *reinterpret_cast<const DBLENGTH*>(m_buffer.data() + 8); }
    // Room for a value of this many bytes and a terminator.
    void Fit(DBLENGTH bytes) {
        m_accessor.bindings[0].cbMaxLen = bytes + sizeof(wchar_t);
        m_buffer.assign(kValueAt + bytes + sizeof(wchar_t), 0);
    }

private:
    static const DBBYTEOFFSET kValueAt = 16;
    static const DBLENGTH kFixedRoom = 64;  // the largest fixed-size type fits
    Accessor m_accessor;
    std::vector<BYTE> m_buffer;
};

}  // namespace

HRESULT Rowset::FindNextRow(HCHAPTER, HACCESSOR hAccessor, void* pFindValue, DBCOMPAREOP CompareOp, DBBKMARK cbBookmark,
                            const BYTE* pBookmark, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows,
                            DBCOUNTITEM* pcRowsObtained, HROW** prghRows) {
    if (!pcRowsObtained || !prghRows || (cbBookmark && !pBookmark) || (!cbBookmark && pBookmark)) return E_INVALIDARG;
    *pcRowsObtained = 0;
    MethodEntry entry = Enter();
    Accessor* accessor = m_accessors.Find(hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    if (accessor->bindings.size() != 1 || accessor->bindings[0].iOrdinal == 0) return DB_E_BADBINDINFO;
    const DBBINDING& sought = accessor->bindings[0];
    if (!ValidOperator(CompareOp, sought.wType)) return DB_E_BADCOMPAREOP;
    if (!pFindValue) return E_INVALIDARG;
    const BYTE* find = static_cast<const BYTE*>(pFindValue);
    DBSTATUS soughtStatus = (sought.dwPart & DBPART_STATUS) ? *reinterpret_cast<const DBSTATUS*>(find + sought.obStatus)
                                                            : static_cast<DBSTATUS>(DBSTATUS_S_OK);
    bool soughtNull = soughtStatus == DBSTATUS_S_ISNULL;
    DBLENGTH soughtBytes = (sought.dwPart & DBPART_LENGTH)
                               ? *reinterpret_cast<const DBLENGTH*>(find + sought.obLength)
                               : (sought.wType == DBTYPE_WSTR
                                      ? wcsnlen(reinterpret_cast<const wchar_t*>(find + sought.obValue),
                                                sought.cbMaxLen / sizeof(wchar_t)) *
                                            sizeof(wchar_t)
                                      : sought.cbMaxLen);
    // A length beyond the binding's buffer would read past the consumer's value.
    if (!soughtNull && soughtBytes > sought.cbMaxLen && (sought.wType == DBTYPE_WSTR || sought.wType == DBTYPE_BYTES))
        return DB_E_CANTCONVERTVALUE;
    if (cRows == 0) return S_OK;

    Position position = m_position;
    if (pBookmark) {
        HRESULT hr = GapBeforeBookmark(cbBookmark, pBookmark, position.gap);
        if (FAILED(hr)) return hr;
        position.restarted = false;
        // Backwards from a bookmark starts on the bookmarked row itself.
        if (cRows < 0) ++position.gap;
    }
    WholeValue row(sought);

    DBROWOFFSET offset = lRowsOffset;
    DBROWCOUNT step = cRows > 0 ? 1 : -1;
    std::vector<HROW> rows;
    for (;;) {
        std::vector<HROW> one;
        HRESULT hr = Fetch(position, offset, step, one);
        offset = 0;
        if (FAILED(hr)) return hr;
        if (one.empty()) break;
        RowSlot* slot = m_rows.Find(one[0]);
        hr = FillRow(*slot, row.Binding(), row.Data(), false);
        if (hr == S_OK && row.Status() == DBSTATUS_S_TRUNCATED) {
            row.Fit(row.Length());
            hr = FillRow(*slot, row.Binding(), row.Data(), false);
        }
        // A value that does not convert is no match; a failing file is an error.
        if (FAILED(hr) && hr != DB_E_ERRORSOCCURRED) {
            m_rows.Release(one[0], nullptr);
            return hr;
        }
        bool match = hr == S_OK && Matches(CompareOp, sought.wType, row.Status() == DBSTATUS_S_ISNULL, row.Value(),
                                           row.Length(), soughtNull, find + sought.obValue, soughtBytes);
        if (!match) {
            m_rows.Release(one[0], nullptr);
            continue;
        }
        rows.push_back(one[0]);
        break;
    }
    HRESULT hr = rows.empty() ? DB_S_ENDOFROWSET : S_OK;
    DBROWCOUNT more = (cRows > 0 ? cRows : -cRows) - 1;
    if (!rows.empty() && more > 0) hr = Fetch(position, 0, cRows > 0 ? more : -more, rows);
    m_position = position;
    return HandOut(rows, hr, pcRowsObtained, prghRows);
}

}  // namespace orvsql
