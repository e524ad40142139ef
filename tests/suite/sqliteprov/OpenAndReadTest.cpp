// Opening the provider and reading rows through raw OLE DB calls.
#include "ProviderFixture.h"

#include <OrvaneSQLite/ProviderIds.h>

namespace sqliteprov_test {
namespace {

class OpenAndRead : public ProviderTest {};

// The row is written through the fixture's own connection and read through a second data source
// made from a connection string, so 42 arrives only if both lead to the same file.
TEST_F(OpenAndRead, ConnectionStringAndClsidReachTheSameFile) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (42);");
    HRESULT hr = E_FAIL;
    ComPtr<IDBInitialize> viaServices = OpenByConnectionString(m_path, &hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<IOpenRowset> session = CreateSession(viaServices.Get());
    ASSERT_TRUE(session);
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(session.Get(), L"t", rowset), S_OK);
    // An entry gives the bound type, its width in bytes and the column's ordinal. Ordinals count
    // from 1, while Value, Status, Text and Length take the entry's index from 0.
    RowBuffer row({{DBTYPE_I4, 4, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    ASSERT_NE(h, DB_NULL_HROW);
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Value<LONG>(0), 42);
    EXPECT_EQ(row.Status(0), DBSTATUS_S_OK);
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

// Text widths as the records bind them: C code units hold C-1 characters.
struct TextCase {
    size_t width;   // C
    size_t stored;  // characters in the column
    DBSTATUS status;
    // In each case below this is the smaller of stored and width - 1.
    size_t readBack;  // characters that arrive
};

class TextWidths : public ProviderTest, public ::testing::WithParamInterface<TextCase> {};

// With width 51 the binding has 102 bytes, room for 50 characters and the terminator. A text of 50
// arrives whole; one of 51 is cut to its first 50 with the truncated status, while its length is
// still given as 102 bytes.
TEST_P(TextWidths, TextIsCutToTheBoundWidthWithTruncatedStatus) {
    const TextCase c = GetParam();
    std::wstring text;
    // Running through the alphabet makes the content depend on the position, so a copy that starts
    // a few characters off does not compare equal.
    for (size_t i = 0; i < c.stored; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    OpenWith(L"CREATE TABLE t(s TEXT); INSERT INTO t VALUES ('" + text + L"');");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    // The binding's width is in bytes, two for each UTF-16 code unit.
    RowBuffer row({{DBTYPE_WSTR, 2 * c.width, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    EXPECT_EQ(row.Status(0), c.status);
    EXPECT_EQ(row.Text(0), text.substr(0, c.readBack));
    // The length is the whole value's, as OLE DB reports it for a cut text.
    EXPECT_EQ(row.Length(0), c.stored * sizeof(wchar_t));
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

// Widths such as 51 and 255 are tried on both sides of the limit: C-1 characters fit, C are cut.
// Width 1 has room for the terminator alone, so five stored characters read back as an empty text.
INSTANTIATE_TEST_SUITE_P(
    RecordWidths, TextWidths,
    ::testing::Values(TextCase{51, 50, DBSTATUS_S_OK, 50}, TextCase{51, 51, DBSTATUS_S_TRUNCATED, 50},
                      TextCase{255, 254, DBSTATUS_S_OK, 254}, TextCase{255, 255, DBSTATUS_S_TRUNCATED, 254},
                      TextCase{256, 255, DBSTATUS_S_OK, 255}, TextCase{256, 300, DBSTATUS_S_TRUNCATED, 255},
                      TextCase{48, 47, DBSTATUS_S_OK, 47}, TextCase{48, 48, DBSTATUS_S_TRUNCATED, 47},
                      TextCase{64, 63, DBSTATUS_S_OK, 63}, TextCase{1, 5, DBSTATUS_S_TRUNCATED, 0}));

TEST_F(OpenAndRead, NullsReadAsIsNullInEveryRecordType) {
    OpenWith(
        L"CREATE TABLE t(n INTEGER, s VARCHAR(50), d DATE, r REAL); INSERT INTO t VALUES (NULL, NULL, NULL, NULL);");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    // The 102 bytes are 51 code units, the 50 characters of the declared VARCHAR(50) and the
    // terminator.
    RowBuffer row({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 102, 2}, {DBTYPE_DATE, 8, 3}, {DBTYPE_R8, 8, 4}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    // A NULL is reported by the status part, so the values are not compared.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(row.Status(i), DBSTATUS_S_ISNULL) << i;
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

// What the records' four types read from what SQLite stores.
struct ConversionCase {
    const wchar_t* declared;
    // Pasted into the INSERT as it stands, so a text literal brings its own quotes.
    const wchar_t* literal;
    DBTYPE bound;
    DBSTATUS status;
    // Compared only when the status is DBSTATUS_S_OK and the bound type is not text; elsewhere the
    // 0 is a filler.
    double number;        // numbers and dates
    const wchar_t* text;  // texts
};

class Conversions : public ProviderTest, public ::testing::WithParamInterface<ConversionCase> {};

// Each case makes a table with one column of the declared type, stores the literal in it and reads
// it back through one binding of the bound type. The 64 bytes are wide enough for the types and
// the short texts used here.
TEST_P(Conversions, StoredValueReadsAsTheBoundType) {
    const ConversionCase c = GetParam();
    OpenWith(std::wstring(L"CREATE TABLE t(v ") + c.declared + L"); INSERT INTO t VALUES (" + c.literal + L");");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    RowBuffer row({{c.bound, 64, 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    // The result is not asserted, since some cases are meant to fail to convert; the status part
    // tells the outcome for the column.
    rowset->GetData(h, accessor, row.Data());
    EXPECT_EQ(row.Status(0), c.status);
    if (c.status == DBSTATUS_S_OK) {
        if (c.bound == DBTYPE_I4) {
            EXPECT_EQ(row.Value<LONG>(0), static_cast<LONG>(c.number));
        } else if (c.bound == DBTYPE_WSTR) {
            EXPECT_EQ(row.Text(0), c.text);
        } else {
            // DBTYPE_DATE is a double counting days, so dates and DBTYPE_R8 share this comparison.
            EXPECT_DOUBLE_EQ(row.Value<double>(0), c.number);
        }
    }
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

// OLE dates count days from 1899-12-30 with the time of day as the fraction: noon on 1899-12-31 is
// 1.5, and six o'clock on 2024-02-29 is 45351.25. A plain number in a date column is taken as such
// a count. 4294967296 is 2 to the power of 32, too large for DBTYPE_I4, so it must report an
// overflow rather than lose its upper bits.
INSTANTIATE_TEST_SUITE_P(
    RecordTypes, Conversions,
    ::testing::Values(ConversionCase{L"INTEGER", L"-7", DBTYPE_I4, DBSTATUS_S_OK, -7, nullptr},
                      ConversionCase{L"INTEGER", L"4294967296", DBTYPE_I4, DBSTATUS_E_DATAOVERFLOW, 0, nullptr},
                      ConversionCase{L"INTEGER", L"12", DBTYPE_WSTR, DBSTATUS_S_OK, 0, L"12"},
                      ConversionCase{L"TEXT", L"'abc'", DBTYPE_I4, DBSTATUS_E_CANTCONVERTVALUE, 0, nullptr},
                      ConversionCase{L"DATE", L"0.0", DBTYPE_DATE, DBSTATUS_S_OK, 0.0, nullptr},
                      ConversionCase{L"DATETIME", L"1.5", DBTYPE_DATE, DBSTATUS_S_OK, 1.5, nullptr},
                      ConversionCase{L"DATE", L"'1899-12-31 12:00:00'", DBTYPE_DATE, DBSTATUS_S_OK, 1.5, nullptr},
                      ConversionCase{L"DATE", L"'1899-12-30'", DBTYPE_DATE, DBSTATUS_S_OK, 0.0, nullptr},
                      ConversionCase{L"DATE", L"'2024-02-29T06:00'", DBTYPE_DATE, DBSTATUS_S_OK, 45351.25, nullptr},
                      ConversionCase{L"DATE", L"'not a date'", DBTYPE_DATE, DBSTATUS_E_CANTCONVERTVALUE, 0, nullptr},
                      ConversionCase{L"REAL", L"0.1", DBTYPE_R8, DBSTATUS_S_OK, 0.1, nullptr},
                      ConversionCase{L"DOUBLE", L"3", DBTYPE_R8, DBSTATUS_S_OK, 3.0, nullptr},
                      ConversionCase{L"VARCHAR(20)", L"'x'", DBTYPE_WSTR, DBSTATUS_S_OK, 0, L"x"}));

// The table has no rows, so the types reported can come only from the column declarations, not
// from stored values.
TEST_F(OpenAndRead, ColumnInformationFollowsTheDeclaredTypes) {
    OpenWith(L"CREATE TABLE t(a INTEGER NOT NULL, b BIGINT, c VARCHAR(50), d DATETIME, e FLOAT, f BLOB);");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    ComPtr<IColumnsInfo> info;
    ASSERT_EQ(rowset->QueryInterface(IID_IColumnsInfo, reinterpret_cast<void**>(info.Put())), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* strings = nullptr;
    ASSERT_EQ(info->GetColumnInfo(&count, &columns, &strings), S_OK);
    // In the order of the table's columns; a column added to the table needs its entry here and a
    // new count below.
    const DBTYPE expected[] = {DBTYPE_I4, DBTYPE_I8, DBTYPE_WSTR, DBTYPE_DATE, DBTYPE_R8, DBTYPE_BYTES};
    ASSERT_EQ(count, 6u);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(columns[i].wType, expected[i]) << i;
        // Ordinals start at 1 because OLE DB keeps 0 for the bookmark column, which is not among
        // those returned here.
        EXPECT_EQ(columns[i].iOrdinal, i + 1);
    }
    EXPECT_STREQ(columns[2].pwszName, L"c");
    // For text the size counts characters without the terminator, so VARCHAR(50) gives 50 and not
    // a number of bytes.
    EXPECT_EQ(columns[2].ulColumnSize, 50u);
    // Column a is declared NOT NULL and b is not, which is the whole difference between these two
    // checks. The write flag is clear because the rowset was opened without asking for changes.
    EXPECT_FALSE(columns[0].dwFlags & DBCOLUMNFLAGS_ISNULLABLE);
    EXPECT_TRUE(columns[1].dwFlags & DBCOLUMNFLAGS_ISNULLABLE);
    EXPECT_FALSE(columns[0].dwFlags & DBCOLUMNFLAGS_WRITE);
    // Both blocks are the caller's to free. The column names point into the strings block, so they
    // must not be read after this.
    CoTaskMemFree(columns);
    CoTaskMemFree(strings);
}

// The same table is opened twice, first plainly and then with the property DBPROP_IRowsetChange.
// Only the second rowset may answer for the interface: a consumer has to ask for changes when it
// opens the rowset, not afterwards.
TEST_F(OpenAndRead, RowsetWithoutChangeRequestOffersNoChangeInterface) {
    OpenWith(L"CREATE TABLE t(n INTEGER);");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    ComPtr<IRowsetChange> change;
    EXPECT_EQ(rowset->QueryInterface(IID_IRowsetChange, reinterpret_cast<void**>(change.Put())), E_NOINTERFACE);
    ComPtr<IRowset> updatable;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", updatable, {DBPROP_IRowsetChange}), S_OK);
    EXPECT_EQ(updatable->QueryInterface(IID_IRowsetChange, reinterpret_cast<void**>(change.Put())), S_OK);
}

TEST_F(OpenAndRead, EndOfRowsetAfterTheLastRow) {
    OpenWith(L"CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1),(2);");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    HROW rows[3] = {};
    // A pointer that is not null tells the provider to fill the caller's array instead of
    // allocating one.
    HROW* p = rows;
    DBCOUNTITEM obtained = 0;
    // Three rows are asked for where two exist. The call hands over those two and returns
    // DB_S_ENDOFROWSET, which is a success code, so the number obtained, not the number asked for,
    // says how many handles to use and release.
    EXPECT_EQ(rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 3, &obtained, &p), DB_S_ENDOFROWSET);
    EXPECT_EQ(obtained, 2u);
    rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace sqliteprov_test

namespace sqliteprov_test {
namespace {

// An outer object as the service components make one: it owns the provider's
// inner identity and hands out the provider's interfaces through it.
class Outer final : public IUnknown {
public:
    // IUnknown is answered with this object itself and the rest is passed to the inner object.
    // That keeps one identity for the whole: an inner interface asked for IUnknown has to lead
    // back here.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return m_inner->QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Nothing is deleted at zero, because the object lives on the test's stack; the count is there
    // to be checked.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    // The inner object's own IUnknown, the one that does not delegate to the outer object, so
    // holding it adds nothing to m_refs.
    ComPtr<IUnknown> m_inner;
    // Starts at 1 for the test itself, so a return to 1 means that the interfaces handed out have
    // been released.
    ULONG m_refs = 1;
};

TEST_F(OpenAndRead, DataSourceWorksAggregated) {
    OpenWith(L"CREATE TABLE t(n INTEGER);");
    Outer outer;
    // COM allows only IUnknown to be asked for when an object is created with an outer one; the
    // call for IDBInitialize further down must be refused for that reason.
    ASSERT_EQ(CoCreateInstance(CLSID_OrvaneSQLite, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(outer.m_inner.Put())),
              S_OK);
    {
        // The two pointers live in a block of their own because they hold references on the outer
        // object, which must be gone before its count is checked.
        ComPtr<IDBProperties> props;
        ASSERT_EQ(outer.QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put())), S_OK);
        // Interfaces of the inner object answer for the outer one.
        ComPtr<IUnknown> identity;
        ASSERT_EQ(props->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Put())), S_OK);
        EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    }
    EXPECT_EQ(outer.m_refs, 1u);
    ComPtr<IDBInitialize> init;
    EXPECT_EQ(CoCreateInstance(CLSID_OrvaneSQLite, &outer, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                               reinterpret_cast<void**>(init.Put())),
              CLASS_E_NOAGGREGATION);
    // Released by hand while the outer object is still whole, rather than from within its
    // destructor.
    outer.m_inner.Reset();
}

}  // namespace
}  // namespace sqliteprov_test

namespace sqliteprov_test {
namespace {

// Runs a query through ICommandText and returns its rowset.
TEST_F(OpenAndRead, QueryRowsetReadsTheRowsOnceAndLeavesNothingBehind) {
    OpenWith(L"CREATE TABLE t(n INTEGER, s VARCHAR(10)); INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, NULL);");
    HRESULT hr = E_FAIL;
    // The condition leaves rows 3 and 2 in that order, so n * 2 reads 6 and then 4, and s reads
    // NULL and then 'two'. Taking s twice gives two columns of the same name, which the bindings
    // tell apart by ordinal.
    ComPtr<IRowset> rowset = Query(m_session.Get(), L"SELECT n * 2, s, s FROM t WHERE n > 1 ORDER BY n DESC", hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<IRowsetChange> change;
    EXPECT_EQ(rowset->QueryInterface(IID_IRowsetChange, reinterpret_cast<void**>(change.Put())), E_NOINTERFACE);
    RowBuffer row({{DBTYPE_I4, 4, 1}, {DBTYPE_WSTR, 22, 2}, {DBTYPE_WSTR, 22, 3}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    std::vector<LONG> numbers;
    std::vector<DBSTATUS> statuses;
    // NextRow gives DB_NULL_HROW when no row is left. Each handle is released before the next row
    // is fetched, so one row is held at a time.
    for (HROW h; (h = NextRow(rowset.Get())) != DB_NULL_HROW;) {
        ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
        numbers.push_back(row.Value<LONG>(0));
        statuses.push_back(row.Status(1));
        rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(numbers, (std::vector<LONG>{6, 4}));
    EXPECT_EQ(statuses, (std::vector<DBSTATUS>{DBSTATUS_S_ISNULL, DBSTATUS_S_OK}));
    // The rowset goes first, so that whatever it held is gone before temporary objects are
    // counted. SQLite keeps its temporary schema per connection, so the count is asked through the
    // same session.
    rowset.Reset();

    // Reading a result leaves no table behind beside the file.
    ComPtr<IRowset> temps = Query(m_session.Get(), L"SELECT count(*) FROM sqlite_temp_schema", hr);
    ASSERT_EQ(hr, S_OK);
    RowBuffer count({{DBTYPE_I4, 4, 1}});
    accessor = count.CreateAccessor(temps.Get());
    HROW h = NextRow(temps.Get());
    ASSERT_EQ(temps->GetData(h, accessor, count.Data()), S_OK);
    EXPECT_EQ(count.Value<LONG>(0), 0);
    temps->ReleaseRows(1, &h, nullptr, nullptr, nullptr);

    // The table does not exist, so SQLite rejects the statement itself and the result names an
    // error in the command.
    Query(m_session.Get(), L"SELECT * FROM missing", hr);
    EXPECT_EQ(hr, DB_E_ERRORSINCOMMAND);
}

}  // namespace
}  // namespace sqliteprov_test

namespace sqliteprov_test {
namespace {

// Three bindings ask for different parts: the length alone, length and status, and the status
// alone. The provider has to fill those and leave the rest of the buffer as it was.
TEST_F(OpenAndRead, BindingsFillOnlyTheirOwnParts) {
    OpenWith(L"CREATE TABLE t(n INTEGER, s TEXT, m TEXT); INSERT INTO t VALUES (12345, 'abcd', NULL);");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
    RowBuffer row({{DBTYPE_WSTR, 64, 1}, {DBTYPE_WSTR, 64, 2}, {DBTYPE_I4, 4, 3}});
    row.SetParts(0, DBPART_LENGTH);  // a converted value, its length only
    row.SetParts(1, DBPART_LENGTH | DBPART_STATUS);
    row.SetParts(2, DBPART_STATUS);
    // The pattern must be in place before GetData, so that a write to a part not asked for shows
    // as a changed byte in the checks at the end.
    memset(row.Data(), 0x5A, row.Size());
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    HROW h = NextRow(rowset.Get());
    ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
    // The integer 12345 is measured as the text it would become: five characters, ten bytes.
    // 'abcd' gives eight.
    EXPECT_EQ(row.Length(0), 5 * sizeof(wchar_t));
    EXPECT_EQ(row.Length(1), 4 * sizeof(wchar_t));
    EXPECT_EQ(row.Status(1), DBSTATUS_S_OK);
    EXPECT_EQ(row.Status(2), DBSTATUS_S_ISNULL);
    // Parts that are not bound keep what the consumer had there.
    EXPECT_EQ(row.Value<BYTE>(0), 0x5A);
    EXPECT_EQ(row.Value<BYTE>(1), 0x5A);
    rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace sqliteprov_test

namespace sqliteprov_test {
namespace {

TEST_F(OpenAndRead, DataSourceReportsItselfAndGuardsItsOpenFile) {
    OpenWith(L"");
    ComPtr<IDBProperties> props;
    ASSERT_EQ(m_source->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put())), S_OK);
    // The answers are read by position below, in the order of the ids here.
    DBPROPID ids[] = {DBPROP_DBMSNAME, DBPROP_DATASOURCENAME, DBPROP_DATASOURCEREADONLY};
    DBPROPIDSET idSet{ids, 3, DBPROPSET_DATASOURCEINFO};
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ASSERT_EQ(props->GetProperties(1, &idSet, &count, &sets), S_OK);
    ASSERT_EQ(count, 1u);
    ASSERT_EQ(sets[0].cProperties, 3u);
    EXPECT_STREQ(sets[0].rgProperties[0].vValue.bstrVal, L"SQLite");
    EXPECT_STREQ(sets[0].rgProperties[1].vValue.bstrVal, m_path.c_str());
    EXPECT_EQ(sets[0].rgProperties[2].vValue.boolVal, VARIANT_FALSE);
    // The caller owns the whole result. It is freed from the inside out, since the pointer to the
    // properties lies in the set and the strings hang on the variants.
    for (ULONG i = 0; i < sets[0].cProperties; ++i) VariantClear(&sets[0].rgProperties[i].vValue);
    CoTaskMemFree(sets[0].rgProperties);
    CoTaskMemFree(sets);

    // The open file's name cannot change under it, nor can it close under a session.
    DBPROP prop{};
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop.vValue.vt = VT_BSTR;
    prop.vValue.bstrVal = SysAllocString(L"other.db");
    DBPROPSET set{&prop, 1, DBPROPSET_DBINIT};
    // The only property in the call is refused, so the call as a whole fails; the reason stands in
    // the property's own dwStatus.
    EXPECT_EQ(props->SetProperties(1, &set), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(prop.dwStatus, DBPROPSTATUS_NOTSETTABLE);
    // The string was allocated here and stays the caller's after SetProperties.
    VariantClear(&prop.vValue);
    // The fixture's session is still open and blocks the close. The same call succeeds once that
    // session is released, although props still holds an interface of the data source.
    EXPECT_EQ(m_source->Uninitialize(), DB_E_OBJECTOPEN);
    m_session.Reset();
    EXPECT_EQ(m_source->Uninitialize(), S_OK);
}

}  // namespace
}  // namespace sqliteprov_test
