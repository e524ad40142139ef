// The PC side of the demo: the suite's databases in "<common folder>\Data", made ready
// before the agents run and read back through the library's table classes afterwards.
#pragma once

#include <afxstr.h>

namespace demo {

// Registers the provider when needed, creates the data folder, the databases and their
// tables. False, after telling why, when a database cannot be opened.
bool PrepareDatabases(const CString& strCommonFolder);

// Prints the phonebook, group and organiser rows of Pim.db; false when it cannot be read.
bool PrintPimRows(const CString& strCommonFolder);
// Prints the SMS rows of Msg.db; false when it cannot be read.
bool PrintSmsRows(const CString& strCommonFolder);

}  // namespace demo
