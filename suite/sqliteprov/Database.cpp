#include "Database.h"

#include <oledb.h>
#include <oledberr.h>
#include <oleauto.h>

#include "ComSupport.h"

namespace orvsql {

std::string ToUtf8(const wchar_t* text, int chars) {
    if (chars < 0) chars = static_cast<int>(wcslen(text));
    if (chars == 0) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, chars, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, chars, &out[0], bytes, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const char* text) {
    if (!text || !*text) return std::wstring();
    int chars = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], chars);
    out.resize(static_cast<size_t>(chars - 1));
    return out;
}

std::string QuoteIdentifier(const std::wstring& name) {
    std::string utf8 = ToUtf8(name.c_str(), static_cast<int>(name.size()));
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

namespace {

struct ResultMapping {
    int sqliteCode;  // primary result code
    HRESULT hr;
};

// What a consumer sees for each failure of the engine.
const ResultMapping kResults[] = {
    {SQLITE_BUSY, DB_E_RESOURCELOCKED},
    {SQLITE_LOCKED, DB_E_TABLEINUSE},
    {SQLITE_NOMEM, E_OUTOFMEMORY},
    {SQLITE_READONLY, DB_SEC_E_PERMISSIONDENIED},
    {SQLITE_PERM, DB_SEC_E_PERMISSIONDENIED},
    {SQLITE_AUTH, DB_SEC_E_PERMISSIONDENIED},
    {SQLITE_CONSTRAINT, DB_E_INTEGRITYVIOLATION},
    {SQLITE_MISMATCH, DB_E_CANTCONVERTVALUE},
    {SQLITE_TOOBIG, DB_E_DATAOVERFLOW},
    {SQLITE_RANGE, DB_E_DATAOVERFLOW},
    {SQLITE_CORRUPT, HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT)},
    {SQLITE_NOTADB, HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT)},
    {SQLITE_CANTOPEN, HRESULT_FROM_WIN32(ERROR_OPEN_FAILED)},
    {SQLITE_FULL, HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
    {SQLITE_IOERR, HRESULT_FROM_WIN32(ERROR_WRITE_FAULT)},
    {SQLITE_ERROR, DB_E_ERRORSINCOMMAND},
};

void PostErrorInfo(const char* message) {
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.Put()))) return;
    std::wstring text = FromUtf8(message);
    create->SetDescription(const_cast<wchar_t*>(text.c_str()));
    create->SetSource(const_cast<wchar_t*>(L"Orvane.SQLite"));
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.Put()))))
        SetErrorInfo(0, info.Get());
}

}  // namespace

HRESULT HResultFromSqlite(int rc, sqlite3* db) {
    int primary = rc & 0xff;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE) return S_OK;
    PostErrorInfo(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    for (const ResultMapping& m : kResults)
        if (m.sqliteCode == primary) return m.hr;
    return E_FAIL;
}

int Statement::Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                              nullptr);
}

HRESULT Connection::Open(const std::wstring& path, bool readOnly, int busyTimeoutMs) {
    int flags = SQLITE_OPEN_FULLMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(ToUtf8(path.c_str()).c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        HRESULT hr = HResultFromSqlite(rc, m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return hr;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Reading the schema is what finds a file that is not a database, or a damaged one.
    HRESULT hr = Exec("PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_schema;");
    if (FAILED(hr)) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    return hr;
}

HRESULT Connection::Exec(const char* sql) {
    const char* tail = sql;
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, tail, -1, &stmt, &tail);
        if (rc != SQLITE_OK) return HResultFromSqlite(rc, m_db);
        if (!stmt) continue;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return HResultFromSqlite(rc, m_db);
    }
    return S_OK;
}

void Connection::ExecAfterFailure(const char* sql) {
    ComPtr<IErrorInfo> failure;
    GetErrorInfo(0, failure.Put());
    Exec(sql);
    SetErrorInfo(0, failure.Get());
}

HRESULT Savepoint::Open() {
    m_outermost = sqlite3_get_autocommit(m_connection.Db()) != 0;
    HRESULT hr = m_connection.Exec("SAVEPOINT orvane_change");
    m_open = SUCCEEDED(hr);
    return hr;
}

HRESULT Savepoint::Keep() {
    if (!m_open) return S_OK;
    HRESULT hr = m_connection.Exec("RELEASE orvane_change");
    if (FAILED(hr)) Undo();
    m_open = false;
    return hr;
}

void Savepoint::Undo() {
    m_connection.ExecAfterFailure(m_outermost ? "ROLLBACK" : "ROLLBACK TO orvane_change; RELEASE orvane_change");
    m_connection.Touch();
    m_open = false;
}

}  // namespace orvsql
