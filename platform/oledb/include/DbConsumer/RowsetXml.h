// The column descriptions and one row of a rowset written as well-formed XML.
#pragma once

#include "ColumnBuffers.h"
#include "XmlText.h"

// Owns the arrays IColumnsInfo::GetColumnInfo hands over.
class CColumnInfoList {
public:
    // Both arrays start as null and CoTaskMemFree accepts null, so a list that was never loaded
    // can be destroyed like any other.
    CColumnInfoList() noexcept = default;
    ~CColumnInfoList() {
        CoTaskMemFree(m_pInfo);
        CoTaskMemFree(m_pStrings);
    }
    // A copy would free the same two arrays a second time.
    CColumnInfoList(const CColumnInfoList&) = delete;
    CColumnInfoList& operator=(const CColumnInfoList&) = delete;

    // Call it once per object: a second call would overwrite both pointers without freeing the
    // first arrays.
    HRESULT Load(IRowset* pRowset) {
        CInterfacePtr<IColumnsInfo> columns;
        HRESULT hr = CInterfacePtr<IUnknown>(pRowset).QueryInterface(IID_IColumnsInfo, columns);
        if (FAILED(hr)) return hr;
        return columns->GetColumnInfo(&m_cColumns, &m_pInfo, &m_pStrings);
    }
    DBORDINAL Count() const noexcept { return m_cColumns; }
    // The index is a place in the array, not an ordinal: with a bookmark column, place 0 holds
    // ordinal 0; without one it holds ordinal 1. There is no range check, so keep i below Count().
    const DBCOLUMNINFO& operator[](DBORDINAL i) const noexcept { return m_pInfo[i]; }

private:
    DBORDINAL m_cColumns = 0;
    DBCOLUMNINFO* m_pInfo = nullptr;
    // The names in m_pInfo point into this block, so both arrays have to live equally long.
    OLECHAR* m_pStrings = nullptr;
};

// <COLUMNINFO><COLUMN ORDINAL="1" NAME="..." TYPE="3" SIZE="4" FLAGS="..."/>...</COLUMNINFO>;
// the bookmark column is left out.
inline HRESULT AppendXmlColumnInfo(IRowset* pRowset, CString& out) {
    if (!pRowset) return E_FAIL;
    CColumnInfoList columns;
    HRESULT hr = columns.Load(pRowset);
    if (FAILED(hr)) return hr;
    // Nothing is appended before the descriptions are loaded, so a failed call leaves the output
    // as it was.
    out += L"<COLUMNINFO>";
    for (DBORDINAL i = 0; i < columns.Count(); ++i) {
        const DBCOLUMNINFO& info = columns[i];
        if (info.iOrdinal == 0) continue;
        CString column;
        column.Format(L"<COLUMN ORDINAL=\"%lu\" NAME=\"", static_cast<unsigned long>(info.iOrdinal));
        // The name goes through the escaping, not through Format, because a quote or an ampersand
        // in it would break the attribute. The closing quote comes with the next piece.
        AppendXmlText(column, info.pwszName);
        column.AppendFormat(L"\" TYPE=\"%u\" SIZE=\"%lu\" FLAGS=\"%lu\"/>", static_cast<unsigned>(info.wType),
                            static_cast<unsigned long>(info.ulColumnSize), static_cast<unsigned long>(info.dwFlags));
        out += column;
    }
    out += L"</COLUMNINFO>";
    return S_OK;
}

// <ROW><COLUMN ORDINAL="1" NAME="...">text</COLUMN>...</ROW>; a null column is
// <COLUMN ... NULL="true"/>, one that cannot be had as text carries its STATUS.
inline HRESULT AppendXmlRow(IRowset* pRowset, HROW hRow, CString& out) {
    if (!pRowset) return E_FAIL;
    if (hRow == DB_NULL_HROW) return DB_E_BADROWHANDLE;
    CColumnInfoList columns;
    HRESULT hr = columns.Load(pRowset);
    if (FAILED(hr)) return hr;
    // The row is built apart and joined to the output at the end, so a read that fails on a later
    // column leaves no half-written element behind.
    CString row(L"<ROW>");
    for (DBORDINAL i = 0; i < columns.Count(); ++i) {
        const DBCOLUMNINFO& info = columns[i];
        if (info.iOrdinal == 0) continue;
        CColumnReader reader(pRowset, info.iOrdinal);
        hr = reader.Read(hRow, DBTYPE_WSTR);
        // This code says that the column's own status holds the reason, which ends up in the
        // STATUS attribute; other failures end the whole row.
        if (FAILED(hr) && hr != DB_E_ERRORSOCCURRED) return hr;
        CString column;
        column.Format(L"<COLUMN ORDINAL=\"%lu\" NAME=\"", static_cast<unsigned long>(info.iOrdinal));
        AppendXmlText(column, info.pwszName);
        DBSTATUS status = reader.Status();
        if (status == DBSTATUS_S_OK) {
            column += L"\">";
            AppendXmlText(column, reinterpret_cast<const wchar_t*>(reader.Value()),
                          static_cast<int>(reader.ValueLength() / sizeof(wchar_t)));
            column += L"</COLUMN>";
        } else if (status == DBSTATUS_S_ISNULL) {
            column += L"\" NULL=\"true\"/>";
        } else {
            column.AppendFormat(L"\" STATUS=\"%lu\"/>", static_cast<unsigned long>(status));
        }
        row += column;
    }
    row += L"</ROW>";
    out += row;
    return S_OK;
}
