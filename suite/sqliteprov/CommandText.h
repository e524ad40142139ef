// Running a command's text on a session's connection: text of several statements is
// applied whole or not at all, and the first statement that returns rows gives the
// result, read straight from its statement or copied whole.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <string>

#include "Database.h"

namespace orvsql {

enum class RowsWanted {
    None,    // every statement runs to its end
    Stream,  // a lone statement that only reads is handed out standing on its first row
    Copy,    // the result is copied whole (scrolling, bookmarks)
};

struct CommandResult {
    DBROWCOUNT affected = 0;  // rows the text's changing statements changed
    Statement stream;         // set when the result is read from its statement
    ConnectionPtr copy;       // set when the result was copied
};

HRESULT RunCommandText(Connection& connection, const std::string& sql, RowsWanted wanted, CommandResult& result);

}  // namespace orvsql
