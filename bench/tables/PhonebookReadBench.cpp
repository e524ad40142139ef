// Reads a 100000-row phonebook table with MoveNext through PimMdb::CPhonebook and,
// in the same run, the same 17 columns with raw sqlite3_step into a buffer of the
// same shape. Prints the best of five runs of each, their ratio, and the heap
// allocations the consumer layer made per row.
#include <ROVezo/Tables.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Raised once per allocation: the array forms of operator new below forward to the single-object
// forms, which do the counting. Atomic, since operator new may be called from any thread of the
// process.
std::atomic<long> g_allocations{0};

constexpr int kRows = 100000;
constexpr int kRuns = 5;

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Narrow(const std::wstring& w) {
    // A length of -1 makes the conversion include the terminating null, so n counts it: a path of
    // 20 ASCII characters gives n = 21, and the resize below drops the null again.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    s.resize(n - 1);
    return s;
}

bool Check(int rc, sqlite3* db, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "failed");
    return false;
}

// Fills the table with phonebook-like rows: two numbers and fifteen short texts.
bool CreateTable(const std::string& path) {
    sqlite3* db = nullptr;
    if (!Check(sqlite3_open(path.c_str(), &db), db, "open")) return false;
    std::string create = "CREATE TABLE phonebook (c1 INTEGER, c2 INTEGER";
    std::string insert = "INSERT INTO phonebook VALUES (?, ?";
    for (int c = 3; c <= 17; ++c) {
        create += ", c" + std::to_string(c) + " TEXT";
        insert += ", ?";
    }
    create += ")";
    insert += ")";
    // All inserts share one transaction; otherwise SQLite would commit each row by itself, which
    // is far slower. From here on ok guards each step, so the first failure skips the rest down to
    // the closing calls.
    bool ok = Check(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), db, "create") &&
              Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* stmt = nullptr;
    ok = ok && Check(sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr), db, "prepare");
    for (int row = 0; ok && row < kRows; ++row) {
        sqlite3_bind_int(stmt, 1, row);
        sqlite3_bind_int(stmt, 2, row % 7);
        for (int c = 3; c <= 17; ++c) {
            std::string text = "Entry " + std::to_string(row) + " field " + std::to_string(c);
            // SQLITE_TRANSIENT makes SQLite copy the text, because the string dies at the end of
            // this pass, before the step runs.
            sqlite3_bind_text(stmt, c, text.c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = Check(sqlite3_step(stmt), db, "insert");
        sqlite3_reset(stmt);
    }
    // Reached after a failure too, where stmt may still be null, which sqlite3_finalize accepts.
    // An open statement would make sqlite3_close refuse with SQLITE_BUSY.
    sqlite3_finalize(stmt);
    ok = ok && Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return ok;
}

// The baseline: the same columns into a record of the same shape, texts cut to fit.
double ReadRaw(const std::string& path, long* pRows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string select = "SELECT c1";
    for (int c = 2; c <= 17; ++c) select += ", c" + std::to_string(c);
    select += " FROM phonebook";
    sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr);
    static PimMdb::CPhonebookAccessor record;
    DBCOUNTITEM count = 0;
    const DBBINDING* bindings = PimMdb::CPhonebookAccessor::GetColumnBindings(&count);
    BYTE* buffer = reinterpret_cast<BYTE*>(&record);
    long rows = 0;
    // The clock starts after the statement is prepared, as ReadTable starts its own after Open, so
    // neither time includes the set-up.
    double start = Seconds();
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (DBCOUNTITEM i = 0; i < count; ++i) {
            const DBBINDING& b = bindings[i];
            // OLE DB ordinals start at 1 and SQLite columns at 0, so ordinal 3 reads column 2,
            // which is c3.
            int column = static_cast<int>(b.iOrdinal - 1);
            if (b.wType == DBTYPE_I4) {
                *reinterpret_cast<LONG*>(buffer + b.obValue) = sqlite3_column_int(stmt, column);
                continue;
            }
            const void* text = sqlite3_column_text16(stmt, column);
            // Asked after sqlite3_column_text16, so that it gives the size of the UTF-16 text,
            // without its null.
            DBLENGTH bytes = static_cast<DBLENGTH>(sqlite3_column_bytes16(stmt, column));
            // One character is kept for the null. With a cbMaxLen of 20, room is 18; the 30 bytes
            // of "Entry 0 field 3" are cut to 18, the null goes to index 9, and the length stored
            // is still 30, so a cut text can be recognised.
            DBLENGTH room = b.cbMaxLen - sizeof(wchar_t);
            DBLENGTH copy = std::min(bytes, room);
            std::memcpy(buffer + b.obValue, text, copy);
            reinterpret_cast<wchar_t*>(buffer + b.obValue)[copy / sizeof(wchar_t)] = 0;
            *reinterpret_cast<DBLENGTH*>(buffer + b.obLength) = bytes;
        }
        ++rows;
    }
    double elapsed = Seconds() - start;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    *pRows = rows;
    return elapsed;
}

double ReadTable(CSession& session, long* pRows, long* pAllocations) {
    PimMdb::CPhonebook table;
    if (FAILED(table.Open(session, L"phonebook"))) return -1;
    long rows = 0;
    double start = Seconds();
    // Loaded around the loop alone, so that allocations made by Open stay out of the count.
    long before = g_allocations.load();
    while (table.MoveNext() == S_OK) ++rows;
    *pAllocations = g_allocations.load() - before;
    double elapsed = Seconds() - start;
    *pRows = rows;
    return elapsed;
}

}  // namespace

// Counts the heap allocations of this program's own code, the consumer layer's templates included.
void* operator new(size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

int main() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring path = std::wstring(temp) + L"rovezo-bench-tables-" + std::to_wstring(GetCurrentProcessId()) + L".db";
    if (!CreateTable(Narrow(path))) return 1;

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int result = 0;
    {
        // The block ends the session and the source before CoUninitialize, which must not run
        // while COM objects are still held.
        CDataSource source;
        CSession session;
        std::wstring init = L"Provider=Orvane.SQLite;Data Source=" + path;
        HRESULT hr = source.OpenFromInitializationString(init.c_str());
        if (SUCCEEDED(hr)) hr = session.Open(source);
        if (FAILED(hr)) {
            std::fprintf(stderr, "cannot open the provider: 0x%08lX (is Orvane.SQLite registered?)\n",
                         static_cast<unsigned long>(hr));
            result = 1;
        } else {
            double bestRaw = 1e9, bestTable = 1e9;
            long rawRows = 0, tableRows = 0, allocations = 0;
            for (int run = 0; run < kRuns; ++run) {
                // Both readers take turns in each run, and the smallest time of each is kept,
                // starting from 1e9 seconds, which a real run beats. The row and allocation counts
                // printed are those of the last run.
                bestRaw = std::min(bestRaw, ReadRaw(Narrow(path), &rawRows));
                bestTable = std::min(bestTable, ReadTable(session, &tableRows, &allocations));
            }
            std::printf("rows: raw %ld, table %ld\n", rawRows, tableRows);
            std::printf("raw sqlite3_step:        %8.1f ms\n", bestRaw * 1000);
            std::printf("CPhonebook::MoveNext:    %8.1f ms\n", bestTable * 1000);
            std::printf("ratio table / raw:       %8.2f\n", bestTable / bestRaw);
            std::printf("consumer allocations during the read: %ld (%.4f per row)\n", allocations,
                        tableRows ? static_cast<double>(allocations) / tableRows : 0.0);
            // A short read would make the times meaningless, so it turns the exit code to 1.
            if (rawRows != kRows || tableRows != kRows) result = 1;
        }
    }
    CoUninitialize();
    DeleteFileW(path.c_str());
    return result;
}
