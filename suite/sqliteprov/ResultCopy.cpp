/*
 * Copies a query's rows into a table of a new in-memory connection. The first step comes before
 * the table is made, because ResultColumnType looks at the current row for columns without a
 * declared type. One transaction takes all the inserts, and the caller's pointer is set only after
 * the commit, so a failure leaves it as it was.
 */
#include "ResultCopy.h"

#include <string>
#include <vector>

#include "ResultColumns.h"

namespace orvsql {

const wchar_t kResultTable[] = L"result";

HRESULT CopyResult(sqlite3* db, sqlite3_stmt* query, ConnectionPtr& copy, const char* columns) {
    int stepped = sqlite3_step(query);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) return HResultFromSqlite(stepped, db);
    auto memory = std::make_shared<Connection>();
    HRESULT hr = memory->Open(L":memory:", false, 0);
    if (FAILED(hr)) return hr;

    std::string definitions, marks;
    std::vector<std::wstring> names;
    const int count = sqlite3_column_count(query);
    for (int i = 0; i < count; ++i) {
        // With columns id and ID the second becomes ID_2, since the comparison ignores case.
        std::wstring name = FromUtf8(sqlite3_column_name(query, i));
        // A result may repeat a column name; a table may not.
        for (const std::wstring& seen : names)
            if (_wcsicmp(seen.c_str(), name.c_str()) == 0) name += L"_" + std::to_wstring(i + 1);
        names.push_back(name);
        definitions += (i ? ", " : "") + QuoteIdentifier(name) + " " + ResultColumnType(query, i);
        marks += i ? ",?" : "?";
    }
    const std::string table = QuoteIdentifier(kResultTable);
    hr = memory->Exec(("CREATE TABLE " + table + "(" + (columns ? columns : definitions) + "); BEGIN").c_str());
    if (FAILED(hr)) return hr;
    Statement insert;
    int rc = insert.Prepare(memory->Db(), "INSERT INTO " + table + " VALUES (" + marks + ")");
    if (rc != SQLITE_OK) return HResultFromSqlite(rc, memory->Db());
    // The first row is already there from the step above, so the loop inserts before it steps.
    for (; stepped != SQLITE_DONE; stepped = sqlite3_step(query)) {
        if (stepped != SQLITE_ROW) return HResultFromSqlite(stepped, db);
        for (int i = 0; i < count; ++i) sqlite3_bind_value(insert.Get(), i + 1, sqlite3_column_value(query, i));
        rc = sqlite3_step(insert.Get());
        sqlite3_reset(insert.Get());
        if (rc != SQLITE_DONE) return HResultFromSqlite(rc, memory->Db());
    }
    hr = memory->Exec("COMMIT");
    if (FAILED(hr)) return hr;
    copy = std::move(memory);
    return S_OK;
}

}  // namespace orvsql
