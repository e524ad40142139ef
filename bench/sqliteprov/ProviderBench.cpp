// Reading and inserting 100000 phonebook rows through the provider, reading a command's
// result, a command's first row for a small and a large result, and reading with every
// row handle kept, each against the same work done with raw SQLite calls in the same
// run. Prints times and ratios.
#include <windows.h>
#include <oledb.h>
#include <transact.h>
#include <sqlite3.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ComSupport.h"

using orvsql::ComPtr;

namespace {

const int kRows = 100000;

// The phonebook record: two numbers and fifteen texts of the record's widths.
struct ColumnDef {
    DBTYPE type;
    // Counted in wchar_t with the terminator: 51 gives a 102-byte buffer in Record and VARCHAR(50)
    // in the table. The numbers carry 0, which is not used.
    DBLENGTH width;  // C for texts
};
const ColumnDef kPhonebook[] = {
    {DBTYPE_I4, 0},     {DBTYPE_I4, 0},     {DBTYPE_WSTR, 51},  {DBTYPE_WSTR, 51},  {DBTYPE_WSTR, 128},
    {DBTYPE_WSTR, 128}, {DBTYPE_WSTR, 128}, {DBTYPE_WSTR, 128}, {DBTYPE_WSTR, 128}, {DBTYPE_WSTR, 256},
    {DBTYPE_WSTR, 256}, {DBTYPE_WSTR, 256}, {DBTYPE_WSTR, 256}, {DBTYPE_WSTR, 256}, {DBTYPE_WSTR, 256},
    {DBTYPE_WSTR, 256}, {DBTYPE_WSTR, 256},
};
const size_t kColumns = sizeof(kPhonebook) / sizeof(kPhonebook[0]);

// Rounds n up to the next multiple of alignment and leaves exact multiples alone: 126 with
// alignment 4 gives (126 + 3) / 4 * 4 = 128.
DBBYTEOFFSET AlignUp(DBBYTEOFFSET n, DBBYTEOFFSET alignment) { return (n + alignment - 1) / alignment * alignment; }

// A row buffer laid out like a record: value, length and status per column.
struct Record {
    std::vector<DBBINDING> bindings;
    std::vector<BYTE> data;

    // Lays the columns out one after another. In the 64-bit build column 0 has its value at 0,
    // length at 8 and status at 16, so column 1 starts at 20; in the 32-bit build these are 0, 4,
    // 8 and 12. Each value therefore starts on a multiple of 4, enough for a LONG or a wchar_t.
    Record() {
        DBBYTEOFFSET at = 0;
        for (size_t c = 0; c < kColumns; ++c) {
            DBBINDING b{};
            b.iOrdinal = c + 1;
            b.wType = kPhonebook[c].type;
            b.cbMaxLen = b.wType == DBTYPE_I4 ? 4 : 2 * kPhonebook[c].width;
            b.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
            b.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
            // The length word is a DBLENGTH: 4 bytes in the 32-bit build, 8 in the 64-bit one.
            b.obValue = at;
            // Texts may end off the boundary a DBLENGTH needs: in the 32-bit build column 2 starts
            // at 24 and ends at 126, so its length goes to 128.
            at = AlignUp(at + b.cbMaxLen, alignof(DBLENGTH));
            b.obLength = at;
            at += sizeof(DBLENGTH);
            b.obStatus = at;
            at += sizeof(DBSTATUS);
            bindings.push_back(b);
        }
        // Sized once, when the last offset is known, and not resized afterwards, so pointers from
        // Value stay valid as long as the record does.
        data.assign(at, 0);
    }
    DBSTATUS& Status(size_t c) { return *reinterpret_cast<DBSTATUS*>(&data[bindings[c].obStatus]); }
    DBLENGTH& Length(size_t c) { return *reinterpret_cast<DBLENGTH*>(&data[bindings[c].obLength]); }
    BYTE* Value(size_t c) { return &data[bindings[c].obValue]; }

    // Row i's values, the same for every contender.
    void Fill(int i) {
        // Column 0 receives i itself, which is what the readers add up to prove that they saw
        // every row. Column 1 cycles through 0 to 6.
        for (size_t c = 0; c < kColumns; ++c) {
            Status(c) = DBSTATUS_S_OK;
            if (kPhonebook[c].type == DBTYPE_I4) {
                *reinterpret_cast<LONG*>(Value(c)) = c == 0 ? i : i % 7;
                Length(c) = 4;
            } else {
                // The number in the text is the zero-based index, so table column c3 holds "c2 row
                // 0 text". The longest text, "c16 row 99999 text", has 18 characters and fits even
                // the narrowest width of 51.
                int n = swprintf(reinterpret_cast<wchar_t*>(Value(c)), kPhonebook[c].width, L"c%u row %d text",
                                 static_cast<unsigned>(c), i);
                // Lengths are in bytes and leave out the terminator: the 13 characters of "c2 row
                // 0 text" give 26.
                Length(c) = static_cast<DBLENGTH>(n) * sizeof(wchar_t);
            }
        }
    }
};

// Seconds as a double, meaningful only as a difference of two calls. The frequency is fixed while
// the system runs, so the lambda asks for it just once, on the first call.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Builds "CREATE TABLE phonebook(c1 INTEGER, c2 INTEGER, c3 VARCHAR(50), ..." from kPhonebook.
// Both databases are created from this text, so the contenders work on the same schema.
std::string CreateTableSql() {
    std::string sql = "CREATE TABLE phonebook(";
    for (size_t c = 0; c < kColumns; ++c) {
        if (c) sql += ", ";
        sql += "c" + std::to_string(c + 1) +
               (kPhonebook[c].type == DBTYPE_I4 ? " INTEGER"
                                                : " VARCHAR(" + std::to_string(kPhonebook[c].width - 1) + ")");
    }
    return sql + ")";
}

// Hands ok back, so a caller can report a failure and act on it in one condition; called on its
// own, it only prints and the run goes on.
bool Check(bool ok, const char* what) {
    if (!ok) fprintf(stderr, "failed: %s\n", what);
    return ok;
}

// Raw SQLite: prepared inserts in one transaction.
double RawInsert(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, CreateTableSql().c_str(), nullptr, nullptr, nullptr);
    std::string sql = "INSERT INTO phonebook VALUES (?";
    // Starts at 1 because the first placeholder is already in the text, which makes 17 in all.
    for (size_t c = 1; c < kColumns; ++c) sql += ",?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    Record record;
    // Opening, creating the table and preparing stay outside the clock. Filling the records and
    // the commit are inside it, as they are in the provider's inserts, so that cost weighs on both
    // sides alike.
    double start = Now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        record.Fill(i);
        for (size_t c = 0; c < kColumns; ++c) {
            if (kPhonebook[c].type == DBTYPE_I4)
                sqlite3_bind_int(insert, static_cast<int>(c + 1), *reinterpret_cast<LONG*>(record.Value(c)));
            else
                sqlite3_bind_text16(insert, static_cast<int>(c + 1), record.Value(c),
                                    static_cast<int>(record.Length(c)), SQLITE_STATIC);
        }
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it takes new bindings. The texts
        // are bound with SQLITE_STATIC, so SQLite reads them straight from the record, which may
        // be refilled only once the step is done.
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double elapsed = Now() - start;
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return elapsed;
}

// Raw SQLite: stepping a select and copying each column into the record. The
// connection stays open between rounds, as the provider's does, so both read warm.
double RawRead(sqlite3* db, long long& checksum) {
    // Adds to checksum without clearing it, so the caller has to pass in a zero for each pass over
    // the table.
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM phonebook", -1, &select, nullptr);
    Record record;
    double start = Now();
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (size_t c = 0; c < kColumns; ++c) {
            int col = static_cast<int>(c);
            if (kPhonebook[c].type == DBTYPE_I4) {
                *reinterpret_cast<LONG*>(record.Value(c)) = sqlite3_column_int(select, col);
                record.Length(c) = 4;
            } else {
                const void* text = sqlite3_column_text16(select, col);
                // Asked after sqlite3_column_text16, which has by then put the value into UTF-16;
                // the byte count belongs to that form and leaves out the terminator.
                DBLENGTH bytes = static_cast<DBLENGTH>(sqlite3_column_bytes16(select, col));
                // Keeps two bytes for the terminator: a 102-byte buffer takes at most 100 bytes,
                // or 50 characters. A longer text is cut there, while Length still reports its
                // full size.
                DBLENGTH room = record.bindings[c].cbMaxLen - 2;
                DBLENGTH copy = bytes < room ? bytes : room;
                memcpy(record.Value(c), text, copy);
                record.Value(c)[copy] = record.Value(c)[copy + 1] = 0;
                record.Length(c) = bytes;
            }
            record.Status(c) = DBSTATUS_S_OK;
        }
        checksum += *reinterpret_cast<LONG*>(record.Value(0));
    }
    double elapsed = Now() - start;
    sqlite3_finalize(select);
    return elapsed;
}

// Raw SQLite: a query's first row, from preparing it to holding its first value.
double RawFirstRow(sqlite3* db, const char* sql) {
    // Preparing is part of the measure here, unlike in RawRead, because the provider's counterpart
    // also starts from the bare SQL text.
    double start = Now();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    // Stored in a volatile so that the value counts as used; -1 stands for a query without rows.
    volatile int first = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
    double elapsed = Now() - start;
    (void)first;
    sqlite3_finalize(select);
    return elapsed;
}

// An open data source and one session on it, shared by all the provider's measures. Open must
// succeed before the other methods are called, as they use session unchecked. Members are
// destroyed in reverse order, so the session goes before its source.
struct Provider {
    ComPtr<IDBInitialize> source;
    ComPtr<IOpenRowset> session;

    bool Open(const std::wstring& path) {
        if (FAILED(CoCreateInstance(CLSID_OrvaneSQLite, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                                    reinterpret_cast<void**>(source.Put()))))
            return false;
        ComPtr<IDBProperties> props;
        source->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put()));
        DBPROP prop{};
        // The path has to be set before Initialize, which opens the data source with the
        // properties it then has; a session can be created only after that.
        prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
        prop.vValue.vt = VT_BSTR;
        prop.vValue.bstrVal = SysAllocString(path.c_str());
        DBPROPSET set{&prop, 1, DBPROPSET_DBINIT};
        HRESULT hr = props->SetProperties(1, &set);
        // Frees the BSTR made above. The outcome is already in hr, so the string is freed whether
        // or not the property was accepted.
        VariantClear(&prop.vValue);
        if (FAILED(hr) || FAILED(source->Initialize())) return false;
        ComPtr<IDBCreateSession> create;
        source->QueryInterface(IID_IDBCreateSession, reinterpret_cast<void**>(create.Put()));
        return SUCCEEDED(create->CreateSession(nullptr, IID_IOpenRowset, reinterpret_cast<IUnknown**>(session.Put())));
    }
    bool Execute(const std::string& sql) {
        ComPtr<IDBCreateCommand> create;
        ComPtr<ICommandText> command;
        session->QueryInterface(IID_IDBCreateCommand, reinterpret_cast<void**>(create.Put()));
        create->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
        // Widens byte by byte, which is right for ASCII only; the statements passed in here are
        // all ASCII.
        std::wstring wide(sql.begin(), sql.end());
        command->SetCommandText(DBGUID_DEFAULT, wide.c_str());
        // IID_NULL says that no rowset is wanted, which suits statements that return no rows.
        return SUCCEEDED(command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr));
    }
    // Does not report a failure itself: the callers test the returned pointer and treat an empty
    // one as a failed query.
    ComPtr<IRowset> Query(const char* sql) {
        ComPtr<IDBCreateCommand> create;
        ComPtr<ICommandText> command;
        ComPtr<IRowset> rowset;
        session->QueryInterface(IID_IDBCreateCommand, reinterpret_cast<void**>(create.Put()));
        create->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
        std::string text(sql);
        std::wstring wide(text.begin(), text.end());
        command->SetCommandText(DBGUID_DEFAULT, wide.c_str());
        command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(rowset.Put()));
        return rowset;
    }
    // With change set, the rowset is asked for IRowsetChange, which InsertRow needs. The option
    // field of the zeroed DBPROP means "required", so a provider that cannot offer it should fail
    // the open. Without change no property set is passed, and the rowset is for reading.
    ComPtr<IRowset> Table(bool change) {
        DBID id{};
        id.eKind = DBKIND_NAME;
        id.uName.pwszName = const_cast<wchar_t*>(L"phonebook");
        DBPROP prop{};
        prop.dwPropertyID = DBPROP_IRowsetChange;
        prop.vValue.vt = VT_BOOL;
        prop.vValue.boolVal = VARIANT_TRUE;
        DBPROPSET set{&prop, 1, DBPROPSET_ROWSET};
        ComPtr<IRowset> rowset;
        session->OpenRowset(nullptr, &id, nullptr, IID_IRowset, change ? 1 : 0, change ? &set : nullptr,
                            reinterpret_cast<IUnknown**>(rowset.Put()));
        return rowset;
    }
};

// The accessor stores only the offsets, types and sizes of the bindings. The buffer's address is
// passed with each GetData or InsertRow, so one record serves for all rows. The handle is valid
// only on the rowset it was made from, and stays DB_NULL_HACCESSOR if creation fails.
HACCESSOR MakeAccessor(IRowset* rowset, Record& record) {
    ComPtr<IAccessor> accessor;
    rowset->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()));
    HACCESSOR h = DB_NULL_HACCESSOR;
    accessor->CreateAccessor(DBACCESSOR_ROWDATA, record.bindings.size(), record.bindings.data(), record.data.size(), &h,
                             nullptr);
    return h;
}

// The provider: InsertRow in one local transaction.
double ProviderInsert(Provider& provider) {
    // The table must exist before Table opens a rowset on it. When a setup step fails, the message
    // is printed and the time returned is 0.
    if (!Check(provider.Execute(CreateTableSql()), "create table")) return 0;
    ComPtr<IRowset> rowset = provider.Table(true);
    ComPtr<IRowsetChange> change;
    ComPtr<ITransactionLocal> transaction;
    if (!Check(rowset && SUCCEEDED(rowset->QueryInterface(IID_IRowsetChange, reinterpret_cast<void**>(change.Put()))),
               "rowset"))
        return 0;
    provider.session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put()));
    Record record;
    HACCESSOR accessor = MakeAccessor(rowset.Get(), record);
    double start = Now();
    transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        record.Fill(i);
        // The last argument is null because the new row's handle is not wanted, so there is none
        // to release per row.
        if (FAILED(change->InsertRow(DB_NULL_HCHAPTER, accessor, record.data.data(), nullptr))) {
            Check(false, "insert");
            // The rows inserted so far are still committed and a time is returned; main notices
            // the shortfall later, when the checksums do not match.
            break;
        }
    }
    transaction->Commit(FALSE, 0, 0);
    return Now() - start;
}

// The provider: a parameterised INSERT of the 17 columns, one parameter set per
// Execute, in one local transaction.
double ProviderParameterInsert(Provider& provider) {
    // WHERE 0 is never true, so phonebook2 takes over the columns of phonebook but no rows. This
    // needs the table that ProviderInsert creates, so that function has to run first. The reads
    // use phonebook alone and do not see the rows added here.
    if (!Check(provider.Execute("CREATE TABLE phonebook2 AS SELECT * FROM phonebook WHERE 0"), "create table"))
        return 0;
    ComPtr<IDBCreateCommand> create;
    ComPtr<ICommandText> command;
    provider.session->QueryInterface(IID_IDBCreateCommand, reinterpret_cast<void**>(create.Put()));
    create->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
    std::wstring sql = L"INSERT INTO phonebook2 VALUES (?";
    for (size_t c = 1; c < kColumns; ++c) sql += L",?";
    command->SetCommandText(DBGUID_DEFAULT, (sql + L")").c_str());
    ComPtr<ICommandPrepare> prepare;
    command->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put()));
    // The argument tells the provider how many executions to expect. Preparing happens before the
    // clock starts, as in RawInsert.
    prepare->Prepare(kRows);
    Record record;
    // A parameter accessor needs a direction on each binding, so a copy is marked as input. The
    // offsets stay the same, and the record's own buffer can serve as the parameter data.
    std::vector<DBBINDING> bindings = record.bindings;
    for (DBBINDING& b : bindings) b.eParamIO = DBPARAMIO_INPUT;
    ComPtr<IAccessor> accessor;
    command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()));
    HACCESSOR h = DB_NULL_HACCESSOR;
    accessor->CreateAccessor(DBACCESSOR_PARAMETERDATA, bindings.size(), bindings.data(), record.data.size(), &h,
                             nullptr);
    ComPtr<ITransactionLocal> transaction;
    provider.session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put()));
    double start = Now();
    transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        record.Fill(i);
        // One parameter set, read from the record through accessor h. The buffer's address is the
        // same each time; only its contents change between executions.
        DBPARAMS params{record.data.data(), 1, h};
        if (FAILED(command->Execute(nullptr, IID_NULL, &params, nullptr, nullptr))) {
            Check(false, "parameterised insert");
            break;
        }
    }
    transaction->Commit(FALSE, 0, 0);
    return Now() - start;
}

// Raw SQLite: n rows into an empty copy of the phonebook table, from preparing the insert
// to the commit.
double RawInsertRows(sqlite3* db, const char* table, int n) {
    sqlite3_exec(db, ("DELETE FROM " + std::string(table)).c_str(), nullptr, nullptr, nullptr);
    Record record;
    double start = Now();
    std::string sql = "INSERT INTO " + std::string(table) + " VALUES (?";
    for (size_t c = 1; c < kColumns; ++c) sql += ",?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        record.Fill(i);
        for (size_t c = 0; c < kColumns; ++c) {
            if (kPhonebook[c].type == DBTYPE_I4)
                sqlite3_bind_int(insert, static_cast<int>(c + 1), *reinterpret_cast<LONG*>(record.Value(c)));
            else
                sqlite3_bind_text16(insert, static_cast<int>(c + 1), record.Value(c),
                                    static_cast<int>(record.Length(c)), SQLITE_STATIC);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    return Now() - start;
}

// The provider: the same n rows as an agent writes them, from making the command (a new
// one each time) to the commit: a prepared INSERT, one parameter set per Execute.
double ProviderInsertRows(Provider& provider, const wchar_t* table, int n) {
    std::wstring wide(table);
    if (!Check(provider.Execute("DELETE FROM " + std::string(wide.begin(), wide.end())), "delete")) return 0;
    Record record;
    std::vector<DBBINDING> bindings = record.bindings;
    for (DBBINDING& b : bindings) b.eParamIO = DBPARAMIO_INPUT;
    double start = Now();
    ComPtr<IDBCreateCommand> create;
    ComPtr<ICommandText> command;
    provider.session->QueryInterface(IID_IDBCreateCommand, reinterpret_cast<void**>(create.Put()));
    create->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
    std::wstring sql = L"INSERT INTO " + wide + L" VALUES (?";
    for (size_t c = 1; c < kColumns; ++c) sql += L",?";
    command->SetCommandText(DBGUID_DEFAULT, (sql + L")").c_str());
    ComPtr<ICommandPrepare> prepare;
    command->QueryInterface(IID_ICommandPrepare, reinterpret_cast<void**>(prepare.Put()));
    prepare->Prepare(static_cast<ULONG>(n));
    ComPtr<IAccessor> accessor;
    command->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()));
    HACCESSOR h = DB_NULL_HACCESSOR;
    accessor->CreateAccessor(DBACCESSOR_PARAMETERDATA, bindings.size(), bindings.data(), record.data.size(), &h,
                             nullptr);
    ComPtr<ITransactionLocal> transaction;
    provider.session->QueryInterface(IID_ITransactionLocal, reinterpret_cast<void**>(transaction.Put()));
    transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        record.Fill(i);
        DBPARAMS params{record.data.data(), 1, h};
        if (FAILED(command->Execute(nullptr, IID_NULL, &params, nullptr, nullptr))) {
            Check(false, "parameterised insert");
            break;
        }
    }
    transaction->Commit(FALSE, 0, 0);
    accessor->ReleaseAccessor(h, nullptr);
    return Now() - start;
}

// Whether the process holds the platform's data conversion library (its DLL on
// Windows, and Wine's).
bool ConversionLibraryLoaded() {
    return GetModuleHandleW(L"msdadc.dll") != nullptr || GetModuleHandleW(L"oledb32.dll") != nullptr;
}

// The provider: GetNextRows and GetData, one row at a time, as the consumer templates
// move, over a table's rowset or a command's.
double ProviderRead(ComPtr<IRowset> rowset, long long& checksum, long& allocations) {
    // The rowset is opened in the caller's argument, so opening the table or executing the command
    // is not timed, just as RawRead prepares its statement before starting the clock.
    if (!Check(static_cast<bool>(rowset), "rowset")) return 0;
    Record record;
    HACCESSOR accessor = MakeAccessor(rowset.Get(), record);
    HROW row = DB_NULL_HROW;
    // GetNextRows writes handles to the array this points to; were the pointer null, the provider
    // would allocate an array that the caller had to free.
    HROW* rows = &row;
    DBCOUNTITEM obtained = 0;
    // Read after the accessor is made, so the difference covers the fetch loop alone. The result
    // is assigned and not added, so after several rounds the caller holds the figure of the last
    // one.
    long before = sqliteprov_bench::AllocationCount();
    double start = Now();
    // Past the last row GetNextRows returns DB_S_ENDOFROWSET with no row obtained, which ends the
    // loop; an error ends it too, and then the checksum comes out short.
    while (rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &rows) == S_OK && obtained == 1) {
        rowset->GetData(row, accessor, record.data.data());
        checksum += *reinterpret_cast<LONG*>(record.Value(0));
        // Given back before the next fetch, so no more than one row is held at a time. KeptHandles
        // measures the opposite case.
        rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    }
    double elapsed = Now() - start;
    allocations = sqliteprov_bench::AllocationCount() - before;
    return elapsed;
}

// The provider: a command's first row, from making the command to holding its first value.
double ProviderFirstRow(Provider& provider, const char* sql) {
    // The clock starts before the command exists and so takes in creating and executing it, making
    // the accessor and fetching one row.
    double start = Now();
    ComPtr<IRowset> rowset = provider.Query(sql);
    if (!Check(static_cast<bool>(rowset), "query")) return 0;
    DBBINDING b{};
    // A single 4-byte value at offset 0, so the address of first can be passed as the whole row
    // buffer.
    b.iOrdinal = 1;
    b.wType = DBTYPE_I4;
    b.cbMaxLen = 4;
    b.dwPart = DBPART_VALUE;
    ComPtr<IAccessor> accessor;
    rowset->QueryInterface(IID_IAccessor, reinterpret_cast<void**>(accessor.Put()));
    HACCESSOR h = DB_NULL_HACCESSOR;
    accessor->CreateAccessor(DBACCESSOR_ROWDATA, 1, &b, 4, &h, nullptr);
    HROW row = DB_NULL_HROW;
    HROW* rows = &row;
    DBCOUNTITEM obtained = 0;
    LONG first = -1;
    if (rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &rows) == S_OK) rowset->GetData(row, h, &first);
    double elapsed = Now() - start;
    // Done after the clock has stopped; obtained is 0 when no row came.
    rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
    return elapsed;
}

// The provider: n rows of a table fetched one at a time and read, every handle kept
// until the end, then all released.
double KeptHandles(Provider& provider, int n) {
    // n must not exceed the rows in the table, since each fetch is taken to deliver one; the
    // largest count main passes is 100000, equal to kRows.
    ComPtr<IRowset> rowset = provider.Table(false);
    Record record;
    HACCESSOR accessor = MakeAccessor(rowset.Get(), record);
    std::vector<HROW> kept(static_cast<size_t>(n), DB_NULL_HROW);
    DBCOUNTITEM obtained = 0;
    double start = Now();
    for (int i = 0; i < n; ++i) {
        // Points at this row's own slot, so the handles end up side by side in kept and one
        // ReleaseRows call can take them all.
        HROW* rows = &kept[static_cast<size_t>(i)];
        rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &rows);
        rowset->GetData(kept[static_cast<size_t>(i)], accessor, record.data.data());
    }
    rowset->ReleaseRows(kept.size(), kept.data(), nullptr, nullptr, nullptr);
    // Releasing all n handles is inside the measured time, because its cost may depend on how many
    // are held.
    return Now() - start;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with five
// runs the result is the element at index 2.
double Median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

const int kRounds = 5;

// For sqlite3_open, which expects UTF-8. One UTF-16 unit needs at most three bytes, plus one for
// the terminator. The length -1 makes the returned size include that terminator, hence the
// subtraction: "ab" gets 7 bytes, the call returns 3 and the string is cut to 2.
std::string Utf8(const std::wstring& w) {
    std::string s(w.size() * 3 + 1, '\0');
    s.resize(static_cast<size_t>(
                 WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], static_cast<int>(s.size()), nullptr, nullptr)) -
             1);
    return s;
}

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE dll = LoadLibraryW(L"OrvaneSQLite.dll");
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllRegisterServer")));
    if (!Check(reg && SUCCEEDED(reg()), "registration")) return 1;
    bool counting = sqliteprov_bench::CountAllocationsOf(dll);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring rawPath = std::wstring(temp) + L"sqliteprov-bench-raw.db";
    std::wstring providerPath = std::wstring(temp) + L"sqliteprov-bench-provider.db";
    DeleteFileW(rawPath.c_str());
    DeleteFileW(providerPath.c_str());

    // The agents' case first, while the provider has made no command in the process: a
    // thousand rows into files of their own, without waiting for the disk on either side
    // (synchronous=OFF), so that the figure is the provider's own cost; the median of
    // five rounds, the first one included.
    const int kSmallRows = 1000;
    std::wstring rawSmallPath = std::wstring(temp) + L"sqliteprov-bench-raw-small.db";
    std::wstring providerSmallPath = std::wstring(temp) + L"sqliteprov-bench-provider-small.db";
    DeleteFileW(rawSmallPath.c_str());
    DeleteFileW(providerSmallPath.c_str());
    const std::string smallTable = "CREATE TABLE small" + CreateTableSql().substr(strlen("CREATE TABLE phonebook"));
    sqlite3* rawSmall = nullptr;
    sqlite3_open(Utf8(rawSmallPath).c_str(), &rawSmall);
    sqlite3_exec(rawSmall, ("PRAGMA synchronous=OFF; " + smallTable).c_str(), nullptr, nullptr, nullptr);
    std::vector<double> rawSmallRuns, providerSmallRuns;
    {
        Provider small;
        if (!Check(
                small.Open(providerSmallPath) && small.Execute("PRAGMA synchronous=OFF") && small.Execute(smallTable),
                "small table"))
            return 1;
        for (int round = 0; round < kRounds; ++round) {
            providerSmallRuns.push_back(ProviderInsertRows(small, L"small", kSmallRows));
            rawSmallRuns.push_back(RawInsertRows(rawSmall, "small", kSmallRows));
        }
    }
    const double firstSmall = providerSmallRuns[0];
    sqlite3_close(rawSmall);
    DeleteFileW(rawSmallPath.c_str());
    DeleteFileW(providerSmallPath.c_str());

    double rawInsert = RawInsert(Utf8(rawPath));
    Provider provider;
    if (!Check(provider.Open(providerPath), "open provider")) return 1;

    double providerInsert = ProviderInsert(provider);
    double parameterInsert = ProviderParameterInsert(provider);

    sqlite3* raw = nullptr;
    sqlite3_open(Utf8(rawPath).c_str(), &raw);
    const char* kNumbers =
        "CREATE TABLE numbers(n INTEGER, t TEXT); WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
        "SELECT n + 1 FROM r WHERE n < 1000000) INSERT INTO numbers SELECT n, 'number ' || n FROM r";
    sqlite3_exec(raw, kNumbers, nullptr, nullptr, nullptr);
    Check(provider.Execute(kNumbers), "numbers");

    // Every measure: the median of five rounds, the contenders alternating.
    std::vector<double> rawRead, tableRead, commandRead;
    long long rawSum = 0, tableSum = 0, commandSum = 0;
    long allocations = 0, commandAllocations = 0;
    for (int round = 0; round < kRounds; ++round) {
        rawSum = tableSum = commandSum = 0;
        rawRead.push_back(RawRead(raw, rawSum));
        tableRead.push_back(ProviderRead(provider.Table(false), tableSum, allocations));
        commandRead.push_back(ProviderRead(provider.Query("SELECT * FROM phonebook"), commandSum, commandAllocations));
    }
    const long long expected = static_cast<long long>(kRows) * (kRows - 1) / 2;
    if (!Check(rawSum == expected && tableSum == expected && commandSum == expected, "same rows read")) return 1;

    const char* const kFirstRowQueries[] = {"SELECT n, t FROM numbers LIMIT 10", "SELECT n, t FROM numbers"};
    double rawFirst[2], providerFirst[2];
    for (int q = 0; q < 2; ++q) {
        std::vector<double> r, p;
        for (int round = 0; round < kRounds; ++round) {
            r.push_back(RawFirstRow(raw, kFirstRowQueries[q]));
            p.push_back(ProviderFirstRow(provider, kFirstRowQueries[q]));
        }
        rawFirst[q] = Median(r);
        providerFirst[q] = Median(p);
    }
    const int kKept[] = {1000, 10000, 100000};
    double kept[3];
    for (int k = 0; k < 3; ++k) {
        std::vector<double> runs;
        for (int round = 0; round < kRounds; ++round) runs.push_back(KeptHandles(provider, kKept[k]));
        kept[k] = Median(runs);
    }
    sqlite3_close(raw);

    printf("rows: %d, columns: %u, median of %d rounds\n", kRows, static_cast<unsigned>(kColumns), kRounds);
    printf("insert, one transaction: raw %.1f ms, provider %.1f ms, ratio %.2f\n", rawInsert * 1e3,
           providerInsert * 1e3, providerInsert / rawInsert);
    printf("insert, parameterised:   raw %.1f ms, provider %.1f ms, ratio %.2f\n", rawInsert * 1e3,
           parameterInsert * 1e3, parameterInsert / rawInsert);
    printf(
        "insert, parameterised, %d rows (a new command each round): raw %.2f ms, provider %.2f ms, ratio %.2f "
        "(first round %.2f ms)\n",
        kSmallRows, Median(rawSmallRuns) * 1e3, Median(providerSmallRuns) * 1e3,
        Median(providerSmallRuns) / Median(rawSmallRuns), firstSmall * 1e3);
    printf("read every row, table:   raw %.1f ms, provider %.1f ms, ratio %.2f\n", Median(rawRead) * 1e3,
           Median(tableRead) * 1e3, Median(tableRead) / Median(rawRead));
    printf("read every row, command: raw %.1f ms, provider %.1f ms, ratio %.2f\n", Median(rawRead) * 1e3,
           Median(commandRead) * 1e3, Median(commandRead) / Median(rawRead));
    for (int q = 0; q < 2; ++q)
        printf("first row of %-7s rows: raw %.3f ms, provider %.3f ms\n", q ? "1000000" : "10", rawFirst[q] * 1e3,
               providerFirst[q] * 1e3);
    for (int k = 0; k < 3; ++k)
        printf("every handle kept, %6d rows: %.2f us a row\n", kKept[k], kept[k] * 1e6 / kKept[k]);
    printf("data conversion library loaded after every insert and read: %s\n",
           ConversionLibraryLoaded() ? "yes" : "no");
    if (counting)
        printf(
            "heap allocations in the provider DLL while reading: table %ld (%.4f per row), command %ld (%.4f per "
            "row)\n",
            allocations, static_cast<double>(allocations) / kRows, commandAllocations,
            static_cast<double>(commandAllocations) / kRows);
    else printf("heap allocations: not counted (no C runtime imports found)\n");

    provider = Provider();
    DeleteFileW(rawPath.c_str());
    DeleteFileW(providerPath.c_str());
    return 0;
}
