#include "Command.h"

#include <oledberr.h>

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ComSupport.h"
#include "PropertyStore.h"
#include "Rowset.h"
#include "Session.h"

namespace orvsql {

namespace {

// The rows of a query, copied into a temporary table with the query's declared column
// types, so that they are read through the same rowset as a table.
HRESULT Materialize(sqlite3* db, sqlite3_stmt* query, std::wstring& table) {
    static std::atomic<unsigned> s_next{0};
    table = L"orvane_result_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++s_next);
    std::string columns;
    std::vector<std::wstring> names;
    for (int i = 0; i < sqlite3_column_count(query); ++i) {
        std::wstring name = FromUtf8(sqlite3_column_name(query, i));
        // Queries may repeat a column name; a table may not.
        for (const std::wstring& seen : names)
            if (_wcsicmp(seen.c_str(), name.c_str()) == 0) name += L"_" + std::to_wstring(i + 1);
        names.push_back(name);
        const char* declared = sqlite3_column_decltype(query, i);
        columns += (i ? ", " : "") + QuoteIdentifier(name) + " " + (declared ? declared : "");
    }
    const std::string quoted = "temp." + QuoteIdentifier(table);
    std::string create = "CREATE TEMP TABLE " + QuoteIdentifier(table) + "(" + columns + ")";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, create.c_str(), -1, &raw, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    sqlite3_finalize(raw);
    if (rc != SQLITE_DONE) return HResultFromSqlite(rc, db);
    std::string fill = "INSERT INTO " + quoted + " " + sqlite3_sql(query);
    rc = sqlite3_prepare_v2(db, fill.c_str(), -1, &raw, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    sqlite3_finalize(raw);
    if (rc != SQLITE_DONE) {
        HRESULT hr = HResultFromSqlite(rc, db);
        sqlite3_exec(db, ("DROP TABLE IF EXISTS " + quoted).c_str(), nullptr, nullptr, nullptr);
        return hr;
    }
    return S_OK;
}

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

// Commands take no rowset properties: a query's rowset is read-only.
class Command final : public ICommandText, public ICommandProperties {
public:
    explicit Command(Session* session)
        : m_session(session), m_sessionRef(session->Identity()), m_properties(nullptr, 0) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICommand) || IsEqualIID(riid, IID_ICommandText))
            *ppv = static_cast<ICommandText*>(this);
        else if (IsEqualIID(riid, IID_ICommandProperties)) *ppv = static_cast<ICommandProperties*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORVSQL_IUNKNOWN_REFCOUNT

    HRESULT STDMETHODCALLTYPE Cancel() override { return DB_E_CANTCANCEL; }

    HRESULT STDMETHODCALLTYPE Execute(IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected,
                                      IUnknown** ppRowset) override {
        if (ppRowset) *ppRowset = nullptr;
        if (pcRowsAffected) *pcRowsAffected = DB_COUNTUNAVAILABLE;
        if (pUnkOuter) return DB_E_NOAGGREGATION;
        if (m_text.empty()) return DB_E_NOCOMMAND;
        if (pParams && pParams->cParamSets) return DB_E_PARAMUNAVAILABLE;
        bool wantsRowset = ppRowset && !IsEqualIID(riid, IID_NULL);

        const ConnectionPtr& connection = m_session->Database();
        Connection::Guard guard(*connection);
        std::string sql = ToUtf8(m_text.c_str(), static_cast<int>(m_text.size()));
        // Text of several statements runs in a savepoint, so that it is applied whole or
        // not at all; one statement is atomic by itself (and may itself be BEGIN or VACUUM).
        Savepoint whole(*connection);
        if (HoldsSeveralStatements(connection->Db(), sql)) {
            HRESULT hr = whole.Open();
            if (FAILED(hr)) return hr;
        }
        DBROWCOUNT affected = 0;
        std::wstring result;
        HRESULT hr = RunText(*connection, sql, wantsRowset, affected, result);
        if (SUCCEEDED(hr)) hr = whole.Keep();
        if (FAILED(hr)) return hr;
        if (pcRowsAffected) *pcRowsAffected = affected;
        if (result.empty()) return S_OK;
        return OpenTableRowset(m_session, result, 0, nullptr, riid, ppRowset, true);
    }

    HRESULT STDMETHODCALLTYPE GetDBSession(REFIID riid, IUnknown** ppSession) override {
        if (!ppSession) return E_INVALIDARG;
        return m_session->QueryInterface(riid, reinterpret_cast<void**>(ppSession));
    }

    HRESULT STDMETHODCALLTYPE GetCommandText(GUID* pguidDialect, LPOLESTR* ppwszCommand) override {
        if (!ppwszCommand) return E_INVALIDARG;
        *ppwszCommand = nullptr;
        if (m_text.empty()) {
            if (pguidDialect) *pguidDialect = GUID_NULL;
            return DB_E_NOCOMMAND;
        }
        size_t bytes = (m_text.size() + 1) * sizeof(wchar_t);
        *ppwszCommand = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!*ppwszCommand) return E_OUTOFMEMORY;
        memcpy(*ppwszCommand, m_text.c_str(), bytes);
        if (pguidDialect) {
            HRESULT hr = IsEqualGUID(*pguidDialect, DBGUID_DEFAULT) || IsEqualGUID(*pguidDialect, m_dialect)
                             ? S_OK : DB_S_DIALECTIGNORED;
            *pguidDialect = m_dialect;
            return hr;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetCommandText(REFGUID rguidDialect, LPCOLESTR pwszCommand) override {
        if (!IsEqualGUID(rguidDialect, DBGUID_DEFAULT) && !IsEqualGUID(rguidDialect, DBGUID_SQL))
            return DB_E_DIALECTNOTSUPPORTED;
        m_dialect = rguidDialect;
        m_text = pwszCommand ? pwszCommand : L"";
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override {
        return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
    }
    HRESULT STDMETHODCALLTYPE SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override {
        return m_properties.Set(cPropertySets, rgPropertySets);
    }

private:
    ~Command() = default;

    // Runs every statement of the text in turn; the first that returns rows becomes the
    // result when a rowset is wanted.
    static HRESULT RunText(Connection& connection, const std::string& sql, bool wantsRowset, DBROWCOUNT& affected,
                           std::wstring& result) {
        sqlite3* db = connection.Db();
        const char* tail = sql.c_str();
        while (*tail) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v2(db, tail, -1, &raw, &tail);
            if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
            if (!raw) continue;
            StatementOwner owner(raw);
            if (wantsRowset && result.empty() && sqlite3_column_count(raw) > 0) {
                HRESULT hr = Materialize(db, raw, result);
                connection.Touch();
                if (FAILED(hr)) return hr;
                continue;
            }
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
            connection.Touch();
            if (rc != SQLITE_DONE) return HResultFromSqlite(rc, db);
            if (!sqlite3_stmt_readonly(raw)) affected += sqlite3_changes(db);
        }
        return S_OK;
    }

    // Finalises a statement stepped in place.
    struct StatementOwner {
        explicit StatementOwner(sqlite3_stmt* s) : stmt(s) {}
        ~StatementOwner() { sqlite3_finalize(stmt); }
        sqlite3_stmt* stmt;
    };

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    Session* m_session;
    ComPtr<IUnknown> m_sessionRef;
    PropertyStore m_properties;
    std::wstring m_text;
    GUID m_dialect = DBGUID_DEFAULT;
};

}  // namespace

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv) {
    Command* command = new (std::nothrow) Command(session);
    if (!command) return E_OUTOFMEMORY;
    HRESULT hr = command->QueryInterface(riid, ppv);
    command->Release();
    return hr;
}

}  // namespace orvsql
