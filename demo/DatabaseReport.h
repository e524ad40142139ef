// The PC side of the demo: the suite's databases in "<common folder>\Data", made ready
// before the agents run and read back through the library's table classes afterwards,
// as rows of text for the console and the window's list views alike.
#pragma once

#include <afxstr.h>

#include <vector>

namespace demo {

struct ColumnDefinition {
    const wchar_t* header;
    int width;  // in pixels at 96 dots per inch
};

// One tab of the window: a table of the databases and the columns it is shown with.
struct TableView {
    const wchar_t* title;
    std::vector<ColumnDefinition> columns;
    // The row's line at the end of the console run, "{0}" standing for the first
    // column's text and so on; null for a table the console does not print.
    const wchar_t* consoleLine;
};

enum class ViewKind { Phonebook, Groups, Organiser, Sms, Profiles };
constexpr int kViewCount = 5;

const TableView& ViewOf(ViewKind eKind);

using Rows = std::vector<std::vector<CString>>;

// Registers the provider when needed, creates the data folder, the databases and their
// tables. False, with the file and the reason in rWhy, when a database cannot be used.
bool PrepareDatabases(const CString& strCommonFolder, CString& rWhy);

// The rows of one view, one text per column. False, with the file and the reason in
// rWhy, when the table cannot be read.
bool ReadRows(const CString& strCommonFolder, ViewKind eKind, Rows& rRows, CString& rWhy);

// Prints the rows of the views with a console line; false, with the file and the reason in rWhy,
// when one cannot be read.
bool PrintRows(const CString& strCommonFolder, CString& rWhy);

}  // namespace demo
