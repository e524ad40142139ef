/*
 * Fills report list views by sending them plain list view messages, without a wrapper class. Both
 * ways of adding rows go through InsertRow: SetListRows clears the list and numbers the rows from
 * 0, AppendListRow continues at the current count. Cells go to columns by position, so their order
 * must match the columns given to CreateReportList.
 */
#include "ListViewRows.h"

#include <commctrl.h>

namespace demo {

namespace {

void InsertRow(HWND hList, int nRow, const std::vector<CString>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = nRow;
        item.iSubItem = static_cast<int>(c);
        item.pszText = const_cast<wchar_t*>(static_cast<const wchar_t*>(cells[c]));
        // The first cell creates the row and the others fill its subitems, so cell 0 must go
        // first. With no cells no row is added.
        if (c == 0) SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        else SendMessageW(hList, LVM_SETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(&item));
    }
}

}  // namespace

HWND CreateReportList(HWND hParent, int nId, const std::vector<ColumnDefinition>& columns, int nDpi, HFONT hFont) {
    HWND hList = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0,
                                 0, 0, 0, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr,
                                 nullptr);
    if (!hList) return nullptr;
    SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (size_t c = 0; c < columns.size(); ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(columns[c].header);
        // Widths are given for 96 dots per inch: 110 becomes 165 at 144.
        column.cx = MulDiv(columns[c].width, nDpi, 96);
        column.iSubItem = static_cast<int>(c);
        SendMessageW(hList, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    return hList;
}

void SetListRows(HWND hList, const Rows& rows) {
    // Drawing stays off while the rows change, to avoid flicker; the list must then be
    // invalidated, as nothing was painted meanwhile.
    SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    for (size_t r = 0; r < rows.size(); ++r) InsertRow(hList, static_cast<int>(r), rows[r]);
    SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hList, nullptr, TRUE);
}

void AppendListRow(HWND hList, const std::vector<CString>& cells) {
    // Indexes start at 0, so the count before the insertion is the new row's index.
    const int row = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    InsertRow(hList, row, cells);
    SendMessageW(hList, LVM_ENSUREVISIBLE, row, FALSE);
}

}  // namespace demo
