// What stored values read as when another program wrote them: every storage class in
// every column type, dates in any of their stored forms, texts cut to the buffer, and
// a file the process may not write.
#include "ProviderFixture.h"

#include "HostSqlite.h"
#include "core/Handle.h"

namespace sqliteprov_test {
namespace {

class Values : public ProviderTest {
protected:
    // The host's sqlite3 program writes the file; the provider opens it afterwards.
    void WrittenByHost(const std::string& sql) {
        ASSERT_EQ(RunHostSqlite(m_path, sql), "");
        OpenWith(L"");
    }
};

// The bound value as text, or "status <n>" when it did not read.
std::wstring Shown(RowBuffer& row, size_t i, DBTYPE type) {
    if (row.Status(i) != DBSTATUS_S_OK) return L"status " + std::to_wstring(row.Status(i));
    wchar_t text[64];
    switch (type) {
    case DBTYPE_I4: return std::to_wstring(row.Value<LONG>(i));
    case DBTYPE_I8: return std::to_wstring(row.Value<LONGLONG>(i));
    case DBTYPE_R8:
    case DBTYPE_DATE: swprintf(text, 64, L"%g", row.Value<double>(i)); return text;
    default: return row.Text(i);
    }
}

TEST_F(Values, EveryStoredClassReadsInTheColumnsOwnType) {
    WrittenByHost(
        "CREATE TABLE v(i INTEGER, b BIGINT, r REAL, t TEXT, u);"
        "INSERT INTO v VALUES (3.7, 7, 2, x'41', 5);"
        "INSERT INTO v VALUES ('abc', 'x', 'y', 42, 2.5);"
        "INSERT INTO v VALUES (-7, 9007199254740993, 0.5, 'text', 'word');");
    const struct {
        DBORDINAL column;
        DBTYPE type;
        const wchar_t* rows[3];
        // clang-format off
    } cases[] = {
        {1, DBTYPE_I4, {L"4", L"status 2", L"-7"}},
        {2, DBTYPE_I8, {L"7", L"status 2", L"9007199254740993"}},
        {3, DBTYPE_R8, {L"2", L"status 2", L"0.5"}},
        {4, DBTYPE_WSTR, {L"41", L"42", L"text"}},
        {5, DBTYPE_WSTR, {L"5", L"2.5", L"word"}},
        {5, DBTYPE_R8, {L"5", L"2.5", L"status 2"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ComPtr<IRowset> rowset;
        ASSERT_EQ(OpenTable(m_session.Get(), L"v", rowset), S_OK);
        RowBuffer row({{c.type, 64, c.column}});
        HACCESSOR accessor = row.CreateAccessor(rowset.Get());
        for (const wchar_t* expected : c.rows) {
            HROW h = NextRow(rowset.Get());
            ASSERT_NE(h, DB_NULL_HROW);
            rowset->GetData(h, accessor, row.Data());
            EXPECT_EQ(Shown(row, 0, c.type), expected) << "column " << c.column << " as type " << c.type;
            rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
        }
    }
}

// The kinds of rowset a stored value can be read through.
enum class Through { Table, Stream, Copy };

ComPtr<IRowset> OpenThrough(Through kind, IOpenRowset* session, const wchar_t* table) {
    ComPtr<IRowset> rowset;
    if (kind == Through::Table) {
        OpenTable(session, table, rowset);
        return rowset;
    }
    // The copy is what a command asked for bookmarks gives.
    ComPtr<ICommandText> command = MakeCommand(session, std::wstring(L"SELECT * FROM ") + table);
    ComPtr<IRowsetLocate> copy;
    if (!command) return rowset;
    if (kind == Through::Stream)
        command->Execute(nullptr, IID_IRowset, nullptr, nullptr, reinterpret_cast<IUnknown**>(rowset.Put()));
    else if (SUCCEEDED(command->Execute(nullptr, IID_IRowsetLocate, nullptr, nullptr,
                                        reinterpret_cast<IUnknown**>(copy.Put()))))
        copy->QueryInterface(IID_IRowset, reinterpret_cast<void**>(rowset.Put()));
    return rowset;
}

TEST_F(Values, EveryKindOfRowsetReadsAValueAlike) {
    WrittenByHost(
        "CREATE TABLE v(i INTEGER, r REAL, d DATE);"
        "INSERT INTO v VALUES (-5, 1e300, '2023-03-15 12:00:00');");
    const struct {
        DBORDINAL column;
        DBTYPE type;
        DBSTATUS status;
        const wchar_t* value;  // null: a value, the same through every kind
        // clang-format off
    } cases[] = {
        {1, DBTYPE_I4,   DBSTATUS_S_OK,           L"-5"},
        {1, DBTYPE_UI1,  DBSTATUS_E_SIGNMISMATCH, nullptr},
        {1, DBTYPE_UI2,  DBSTATUS_E_SIGNMISMATCH, nullptr},
        {1, DBTYPE_UI4,  DBSTATUS_E_SIGNMISMATCH, nullptr},
        {1, DBTYPE_UI8,  DBSTATUS_E_SIGNMISMATCH, nullptr},
        {1, DBTYPE_WSTR, DBSTATUS_S_OK,           L"-5"},
        {2, DBTYPE_I8,   DBSTATUS_E_DATAOVERFLOW, nullptr},
        {2, DBTYPE_I4,   DBSTATUS_E_DATAOVERFLOW, nullptr},
        {2, DBTYPE_R4,   DBSTATUS_E_DATAOVERFLOW, nullptr},
        {2, DBTYPE_R8,   DBSTATUS_S_OK,           L"1e+300"},
        {3, DBTYPE_DATE, DBSTATUS_S_OK,           L"45000.5"},
        {3, DBTYPE_WSTR, DBSTATUS_S_OK,           nullptr},
        {3, DBTYPE_R8,   DBSTATUS_S_OK,           L"45000.5"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::wstring first;
        for (Through kind : {Through::Table, Through::Stream, Through::Copy}) {
            const int k = static_cast<int>(kind);
            ComPtr<IRowset> rowset = OpenThrough(kind, m_session.Get(), L"v");
            ASSERT_TRUE(rowset) << "kind " << k;
            RowBuffer row({{c.type, 64, c.column}});
            HACCESSOR accessor = row.CreateAccessor(rowset.Get());
            HROW h = NextRow(rowset.Get());
            ASSERT_NE(h, DB_NULL_HROW);
            rowset->GetData(h, accessor, row.Data());
            rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
            EXPECT_EQ(row.Status(0), c.status) << "column " << c.column << " as type " << c.type << ", kind " << k;
            if (c.status != DBSTATUS_S_OK) continue;
            const std::wstring shown = Shown(row, 0, c.type);
            if (c.value) {
                EXPECT_EQ(shown, c.value) << "column " << c.column << " as type " << c.type << ", kind " << k;
            }
            if (kind == Through::Table) first = shown;
            else EXPECT_EQ(shown, first) << "column " << c.column << " as type " << c.type << ", kind " << k;
        }
    }
}

TEST_F(Values, DatesReadAlikeWhateverClassHoldsThem) {
    // The same day and the same moment, each in the forms SQLite may hold them.
    WrittenByHost(
        "CREATE TABLE d(d DATE);"
        "INSERT INTO d VALUES (45000), (45000.0), ('2023-03-15'), (45000.25), ('2023-03-15 06:00:00');");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(OpenTable(m_session.Get(), L"d", rowset), S_OK);
    RowBuffer row({{DBTYPE_DATE, 8, 1}, {DBTYPE_WSTR, 128, 1}, {DBTYPE_VARIANT, sizeof(VARIANT), 1}});
    HACCESSOR accessor = row.CreateAccessor(rowset.Get());
    std::vector<double> dates;
    std::vector<std::wstring> texts, variants;
    for (HROW h; (h = NextRow(rowset.Get())) != DB_NULL_HROW;) {
        ASSERT_EQ(rowset->GetData(h, accessor, row.Data()), S_OK);
        dates.push_back(row.Value<double>(0));
        texts.push_back(row.Text(1));
        VARIANT& v = row.Value<VARIANT>(2);
        EXPECT_EQ(v.vt, VT_DATE);
        VARIANT asText;
        VariantInit(&asText);
        ASSERT_EQ(VariantChangeType(&asText, &v, 0, VT_BSTR), S_OK);
        variants.push_back(asText.bstrVal);
        VariantClear(&asText);
        VariantClear(&v);
        rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
    }
    ASSERT_EQ(dates.size(), 5u);
    EXPECT_EQ(dates, (std::vector<double>{45000, 45000, 45000, 45000.25, 45000.25}));
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(texts[i], texts[0]);
        EXPECT_EQ(variants[i], variants[0]);
    }
    EXPECT_EQ(texts[4], texts[3]);
    EXPECT_EQ(variants[4], variants[3]);
    EXPECT_NE(texts[3], texts[0]);
}

TEST_F(Values, CutTextNeverEndsInHalfASurrogatePair) {
    // "a", a character beyond the basic plane (two UTF-16 units), "b".
    WrittenByHost("CREATE TABLE t(s TEXT); INSERT INTO t VALUES ('a' || char(128512) || 'b');");
    const struct {
        DBLENGTH maxLen;
        const wchar_t* text;
        // clang-format off
    } cases[] = {
        {2 * sizeof(wchar_t), L"a"},
        {3 * sizeof(wchar_t), L"a"},
        {4 * sizeof(wchar_t), L"a\xD83D\xDE00"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ComPtr<IRowset> rowset;
        ASSERT_EQ(OpenTable(m_session.Get(), L"t", rowset), S_OK);
        RowBuffer row({{DBTYPE_WSTR, c.maxLen, 1}});
        HACCESSOR accessor = row.CreateAccessor(rowset.Get());
        HROW h = NextRow(rowset.Get());
        rowset->GetData(h, accessor, row.Data());
        EXPECT_EQ(row.Status(0), DBSTATUS_S_TRUNCATED);
        EXPECT_EQ(row.Length(0), 4 * sizeof(wchar_t));
        EXPECT_EQ(row.Text(0), c.text) << c.maxLen;
        rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
    }
}

TEST_F(Values, FileThatCannotBeWrittenSaysSoAndOffersNoChanges) {
    ASSERT_EQ(RunHostSqlite(m_path, "CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1);"), "");
    // A handle that lets others only read: the provider's open for writing is refused,
    // and SQLite opens the file for reading instead. (The read-only attribute would not
    // do: the tests may run as the host's superuser, whom it does not stop.)
    rovezo::UniqueHandle readersOnly(CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(readersOnly.Get(), INVALID_HANDLE_VALUE);
    OpenWith(L"");
    ComPtr<IDBProperties> props;
    ASSERT_EQ(m_source->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put())), S_OK);
    EXPECT_EQ(BoolProperty(props.Get(), DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCEREADONLY), VARIANT_TRUE);

    for (DBPROPID change : {DBPROP_IRowsetChange, DBPROP_IRowsetUpdate}) {
        ComPtr<IRowset> rowset;
        EXPECT_EQ(OpenTable(m_session.Get(), L"t", rowset, {change}), DB_E_ERRORSOCCURRED) << change;
    }
    ComPtr<IRowset> reader;
    ASSERT_EQ(OpenTable(m_session.Get(), L"t", reader), S_OK);
    ComPtr<IRowsetChange> none;
    EXPECT_EQ(reader->QueryInterface(IID_IRowsetChange, reinterpret_cast<void**>(none.Put())), E_NOINTERFACE);
    EXPECT_EQ(Execute(m_session.Get(), L"INSERT INTO t VALUES (2)"), DB_SEC_E_PERMISSIONDENIED);
}

}  // namespace
}  // namespace sqliteprov_test
