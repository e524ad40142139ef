// Running a command's text on a session's connection: text of several statements is
// applied whole or not at all, and the first statement that returns rows gives the
// result, read straight from its statement or copied whole.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <functional>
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

// Prepares the text's first statement; several tells whether more follow it.
HRESULT PrepareFirst(Connection& connection, const std::string& sql, Statement& statement, bool& several);

// Runs a prepared statement once for each of sets parameter sets, bind(k) binding set
// k; the sets are applied whole or not at all. With rows wanted (one set) the result
// streams, taking the statement, or is copied.
HRESULT RunPrepared(Connection& connection, Statement& statement, size_t sets,
                    const std::function<HRESULT(size_t)>& bind, RowsWanted wanted, CommandResult& result);

}  // namespace orvsql
