// The host's sqlite3 command-line program, run from a test under Wine through
// Wine's launcher for programs of the host system.
#pragma once

#include <string>

namespace sqliteprov_test {

// Runs the SQL on the database file, waits for the program and returns what it printed
// (its errors included); "<not run>" when it could not be started.
std::string RunHostSqlite(const std::wstring& database, const std::string& sql);

}  // namespace sqliteprov_test
