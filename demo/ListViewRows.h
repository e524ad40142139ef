// Report-style list views of the demo's window: their columns and their rows of text.
#pragma once

#include "DatabaseReport.h"

#include <windows.h>

#include <vector>

namespace demo {

// A visible report list view with full-row selection in the font, a child of the parent
// with the id.
HWND CreateReportList(HWND hParent, int nId, const std::vector<ColumnDefinition>& columns, int nDpi, HFONT hFont);

// Replaces the rows by the given ones (one text per column).
void SetListRows(HWND hList, const Rows& rows);

// Adds a row at the end and shows it.
void AppendListRow(HWND hList, const std::vector<CString>& cells);

}  // namespace demo
