#include "CommandText.h"

#include <oledberr.h>

#include <cctype>
#include <cstring>

#include "ResultCopy.h"

namespace orvsql {

namespace {

// True when the text holds a second statement after its first.
bool HoldsSeveralStatements(sqlite3* db, const std::string& sql) {
    const char* tail = sql.c_str();
    int statements = 0;
    while (*tail && statements < 2) {
        sqlite3_stmt* raw = nullptr;
        const char* start = tail;
        // Only the first statement is prepared; the rest may name tables it creates.
        if (statements == 0) {
            if (sqlite3_prepare_v2(db, tail, -1, &raw, &tail) != SQLITE_OK) return false;
            sqlite3_finalize(raw);
            if (raw) ++statements;
            if (tail == start) break;
            continue;
        }
        // What follows the first statement counts unless it is only blanks, semicolons and comments.
        while (*tail == ';' || isspace(static_cast<unsigned char>(*tail))) ++tail;
        if (tail[0] == '-' && tail[1] == '-') {
            while (*tail && *tail != '\n') ++tail;
            continue;
        }
        if (tail[0] == '/' && tail[1] == '*') {
            const char* end = strstr(tail + 2, "*/");
            tail = end ? end + 2 : tail + strlen(tail);
            continue;
        }
        if (*tail) ++statements;
    }
    return statements > 1;
}

// Hands the statement out standing on its first row; an empty result lets go of its
// read lock at once.
HRESULT StartStream(sqlite3* db, Statement& statement, CommandResult& result) {
    int rc = sqlite3_step(statement.Get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return HResultFromSqlite(rc, db);
    if (rc == SQLITE_DONE) sqlite3_reset(statement.Get());
    result.stream = std::move(statement);
    return S_OK;
}

HRESULT RunStatements(Connection& connection, const std::string& sql, RowsWanted wanted, bool several,
                      CommandResult& result) {
    sqlite3* db = connection.Db();
    const char* tail = sql.c_str();
    bool resultTaken = false;
    while (*tail) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, tail, -1, &raw, &tail);
        if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
        if (!raw) continue;
        Statement statement(raw);
        const bool readOnly = sqlite3_stmt_readonly(raw) != 0;
        HRESULT hr = S_OK;
        if (wanted != RowsWanted::None && !resultTaken && sqlite3_column_count(raw) > 0) {
            resultTaken = true;
            // A statement that changes the file runs to its end here, so that its change
            // is done (and committed) when Execute returns.
            if (wanted == RowsWanted::Stream && readOnly && !several) return StartStream(db, statement, result);
            hr = CopyResult(db, raw, result.copy);
        } else {
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
            hr = HResultFromSqlite(rc, db);
        }
        connection.Touch();
        if (FAILED(hr)) return hr;
        if (!readOnly) result.affected += sqlite3_changes(db);
    }
    return S_OK;
}

}  // namespace

HRESULT RunCommandText(Connection& connection, const std::string& sql, RowsWanted wanted, CommandResult& result) {
    // Text of several statements runs in a savepoint; one statement is atomic by itself
    // (and may itself be BEGIN or VACUUM).
    Savepoint whole(connection);
    const bool several = HoldsSeveralStatements(connection.Db(), sql);
    if (several) {
        HRESULT hr = whole.Open();
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = RunStatements(connection, sql, wanted, several, result);
    if (SUCCEEDED(hr)) hr = whole.Keep();
    if (FAILED(hr)) {
        result.stream = Statement();
        result.copy.reset();
    }
    return hr;
}

HRESULT PrepareFirst(Connection& connection, const std::string& sql, Statement& statement, bool& several) {
    several = HoldsSeveralStatements(connection.Db(), sql);
    int rc = statement.Prepare(connection.Db(), sql);
    if (rc != SQLITE_OK) return HResultFromSqlite(rc, connection.Db());
    return statement ? S_OK : DB_E_NOCOMMAND;
}

HRESULT RunPrepared(Connection& connection, Statement& statement, size_t sets,
                    const std::function<HRESULT(size_t)>& bind, RowsWanted wanted, CommandResult& result) {
    sqlite3* db = connection.Db();
    sqlite3_stmt* stmt = statement.Get();
    const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
    const bool rows = wanted != RowsWanted::None && sqlite3_column_count(stmt) > 0;
    Savepoint whole(connection);
    if (sets > 1) {
        HRESULT hr = whole.Open();
        if (FAILED(hr)) return hr;
    }
    for (size_t k = 0; k < sets; ++k) {
        sqlite3_reset(stmt);
        HRESULT hr = bind(k);
        if (FAILED(hr)) return hr;
        if (rows && wanted == RowsWanted::Stream && readOnly) return StartStream(db, statement, result);
        if (rows) {
            hr = CopyResult(db, stmt, result.copy);
        } else {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            hr = HResultFromSqlite(rc, db);
        }
        sqlite3_reset(stmt);
        connection.Touch();
        if (FAILED(hr)) return hr;
        if (!readOnly) result.affected += sqlite3_changes(db);
    }
    return whole.Keep();
}

}  // namespace orvsql
