// The SQLite connection and statements, owned, with the translation of SQLite's
// result codes into OLE DB results.
#pragma once

#include <windows.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

namespace orvsql {

std::string ToUtf8(const wchar_t* text, int chars = -1);
std::wstring FromUtf8(const char* text);
// "name" with every embedded quote doubled: the only way a consumer's name enters SQL.
std::string QuoteIdentifier(const std::wstring& name);

// The OLE DB result for an SQLite result code; also posts SQLite's message as the
// thread's error information.
HRESULT HResultFromSqlite(int rc, sqlite3* db);

// Owns one prepared statement.
class Statement {
public:
    Statement() noexcept = default;
    explicit Statement(sqlite3_stmt* stmt) noexcept : m_stmt(stmt) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept {
        std::swap(m_stmt, other.m_stmt);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const std::string& sql);
    sqlite3_stmt* Get() const noexcept { return m_stmt; }
    explicit operator bool() const noexcept { return m_stmt != nullptr; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Resets a statement and clears its parameters when the scope ends, so that no read
// lock outlives the call that took it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) noexcept : m_stmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

// One open database file. Every write through the provider bumps the generation, so
// that a cursor left on a statement knows it must find its place again.
class Connection {
public:
    Connection() { InitializeCriticalSection(&m_lock); }
    ~Connection() {
        sqlite3_close_v2(m_db);
        DeleteCriticalSection(&m_lock);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens and checks the file; a file that is not a database fails here.
    HRESULT Open(const std::wstring& path, bool readOnly, int busyTimeoutMs);
    sqlite3* Db() const noexcept { return m_db; }
    HRESULT Exec(const char* sql);
    // Runs the SQL that undoes a failure; the failure's error object stays the thread's.
    void ExecAfterFailure(const char* sql);

    uint64_t Generation() const noexcept { return m_generation; }
    void Touch() noexcept { ++m_generation; }

    // Serialises the objects that share the connection, whatever thread calls them.
    class Guard {
    public:
        explicit Guard(Connection& c) noexcept : m_c(c) { EnterCriticalSection(&m_c.m_lock); }
        ~Guard() { LeaveCriticalSection(&m_c.m_lock); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Connection& m_c;
    };

private:
    sqlite3* m_db = nullptr;
    uint64_t m_generation = 0;
    CRITICAL_SECTION m_lock;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Makes the statements run while it is open one change of the file: Keep applies them,
// anything else undoes them. Opened outside a transaction, its release is the commit;
// a commit that fails then rolls the whole transaction back, so that neither a change
// nor a lock stays behind for a later call to commit unseen.
class Savepoint {
public:
    explicit Savepoint(Connection& connection) noexcept : m_connection(connection) {}
    ~Savepoint() {
        if (m_open) Undo();
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    HRESULT Open();
    // Applies the changes, or undoes them when that fails.
    HRESULT Keep();

private:
    void Undo();

    Connection& m_connection;
    bool m_open = false;
    bool m_outermost = false;
};

}  // namespace orvsql
