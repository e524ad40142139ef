// Schema rowsets: what the file holds, as ADO's OpenSchema and Data Links ask for it.
#include "ProviderFixture.h"

#include <algorithm>

namespace sqliteprov_test {
namespace {

// Both tests read one small database through m_schema, and the helper Rows turns a schema rowset
// into lines of text that can be compared whole.
class Schema : public ProviderTest {
protected:
    // The base set-up runs first. m_schema is then queried from the session that OpenWith leaves
    // in m_session, so the order is fixed.
    void SetUp() override {
        ProviderTest::SetUp();
        OpenWith(
            L"CREATE TABLE people(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, born DATE DEFAULT 0);"
            L"CREATE UNIQUE INDEX people_name ON people(name DESC);"
            L"CREATE TABLE notes(person INTEGER, body TEXT, PRIMARY KEY (person, body));"
            L"CREATE VIEW grown AS SELECT name FROM people;");
        ASSERT_EQ(m_session->QueryInterface(IID_IDBSchemaRowset, reinterpret_cast<void**>(m_schema.Put())), S_OK);
    }

    // The named columns of every row, "|"-joined; restrictions are texts, null for none.
    std::vector<std::wstring> Rows(REFGUID schema, std::vector<const wchar_t*> restrictions,
                                   std::vector<const wchar_t*> columns, HRESULT* result = nullptr) {
        // Restrictions go by position. A null text leaves its VARIANT at VT_EMPTY, which restricts
        // nothing but still counts towards the number passed.
        std::vector<VARIANT> values(restrictions.size());
        for (size_t i = 0; i < restrictions.size(); ++i) {
            VariantInit(&values[i]);
            if (restrictions[i]) {
                values[i].vt = VT_BSTR;
                values[i].bstrVal = SysAllocString(restrictions[i]);
            }
        }
        ComPtr<IRowset> rowset;
        HRESULT hr = m_schema->GetRowset(nullptr, schema, static_cast<ULONG>(values.size()), values.data(), IID_IRowset,
                                         0, nullptr, reinterpret_cast<IUnknown**>(rowset.Put()));
        // The strings are freed here, ahead of the early return, so a refused request releases
        // them too.
        for (VARIANT& v : values) VariantClear(&v);
        if (result) *result = hr;
        std::vector<std::wstring> rows;
        // A refusal and a rowset without rows both give an empty vector; only *result tells them
        // apart.
        if (FAILED(hr)) return rows;
        ComPtr<IColumnsInfo> info;
        rowset->QueryInterface(IID_IColumnsInfo, reinterpret_cast<void**>(info.Put()));
        std::vector<DBID> ids(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            ids[i].eKind = DBKIND_NAME;
            ids[i].uName.pwszName = const_cast<wchar_t*>(columns[i]);
        }
        std::vector<DBORDINAL> ordinals(columns.size());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(info->MapColumnIDs(ids.size(), ids.data(), ordinals.data()), S_OK);
        std::vector<Column> bound;
        // Every column is bound as text, so numbers and flags are compared by their digits. The
        // 200 is in bytes, room for 99 characters and the terminator.
        for (DBORDINAL o : ordinals) bound.push_back({DBTYPE_WSTR, 200, o});
        RowBuffer row(bound);
        HACCESSOR accessor = row.CreateAccessor(rowset.Get());
        for (HROW h; (h = NextRow(rowset.Get())) != DB_NULL_HROW;) {
            rowset->GetData(h, accessor, row.Data());
            std::wstring line;
            // Any status but S_OK shows as "-": a null does, and so would a text cut to the
            // buffer.
            for (size_t i = 0; i < bound.size(); ++i)
                line += (i ? L"|" : L"") + (row.Status(i) == DBSTATUS_S_OK ? row.Text(i) : std::wstring(L"-"));
            rows.push_back(line);
            // The handle is given back before the next fetch, so one row is held at a time.
            rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
        }
        return rows;
    }

    ComPtr<IDBSchemaRowset> m_schema;
};

TEST_F(Schema, TablesColumnsIndexesAndKeysListWhatTheFileHolds) {
    using Rows_ = std::vector<std::wstring>;
    // The type sorts before the name: "grown" would come first by name, but views follow tables.
    EXPECT_EQ(Rows(DBSCHEMA_TABLES, {}, {L"TABLE_NAME", L"TABLE_TYPE"}),
              (Rows_{L"notes|TABLE", L"people|TABLE", L"grown|VIEW"}));
    EXPECT_EQ(Rows(DBSCHEMA_TABLES, {nullptr, nullptr, nullptr, L"VIEW"}, {L"TABLE_NAME"}), (Rows_{L"grown"}));
    // DATA_TYPE holds DBTYPE numbers: 3 is I4, 130 WSTR, 7 DATE. So "name|2|130|0|40|-" is the
    // second column, text, not nullable, at most 40 characters, without a default.
    EXPECT_EQ(Rows(DBSCHEMA_COLUMNS, {nullptr, nullptr, L"people"},
                   {L"COLUMN_NAME", L"ORDINAL_POSITION", L"DATA_TYPE", L"IS_NULLABLE", L"CHARACTER_MAXIMUM_LENGTH",
                    L"COLUMN_DEFAULT"}),
              (Rows_{L"id|1|3|1|-|-", L"name|2|130|0|40|-", L"born|3|7|1|-|0"}));
    EXPECT_EQ(Rows(DBSCHEMA_COLUMNS, {nullptr, nullptr, L"grown", L"name"}, {L"TABLE_NAME", L"DATA_TYPE"}),
              (Rows_{L"grown|130"}));
    // The table name is the fifth restriction here, not the third. COLLATION 2 means descending.
    // The key of people adds no row, since SQLite keeps no index for an INTEGER PRIMARY KEY.
    EXPECT_EQ(Rows(DBSCHEMA_INDEXES, {nullptr, nullptr, nullptr, nullptr, L"people"},
                   {L"INDEX_NAME", L"UNIQUE", L"COLUMN_NAME", L"COLLATION"}),
              (Rows_{L"people_name|1|name|2"}));
    EXPECT_EQ(Rows(DBSCHEMA_PRIMARY_KEYS, {nullptr, nullptr, L"notes"}, {L"COLUMN_NAME", L"ORDINAL"}),
              (Rows_{L"person|1", L"body|2"}));
    // This key has no index behind it, so it cannot be found by way of the indexes.
    EXPECT_EQ(Rows(DBSCHEMA_PRIMARY_KEYS, {nullptr, nullptr, L"people"}, {L"COLUMN_NAME"}), (Rows_{L"id"}));
}

TEST_F(Schema, ProviderTypesAndRestrictionsTheSchemasTake) {
    std::vector<std::wstring> types = Rows(DBSCHEMA_PROVIDER_TYPES, {}, {L"TYPE_NAME", L"DATA_TYPE"});
    // Looks for these types in any order; others may be listed as well.
    for (const wchar_t* expected : {L"INTEGER|3", L"BIGINT|20", L"REAL|5", L"VARCHAR|130", L"DATE|7", L"BLOB|128"})
        EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end())
            << std::string(expected, expected + wcslen(expected));

    ULONG count = 0;
    GUID* guids = nullptr;
    ULONG* support = nullptr;
    ASSERT_EQ(m_schema->GetSchemas(&count, &guids, &support), S_OK);
    // Five is also the number of schemas that these two tests read successfully.
    EXPECT_EQ(count, 5u);
    // GetSchemas allocates both arrays and the caller frees them.
    CoTaskMemFree(guids);
    CoTaskMemFree(support);

    HRESULT hr = S_OK;
    Rows(DBSCHEMA_TABLES, {L"somecatalog"}, {L"TABLE_NAME"}, &hr);
    EXPECT_EQ(hr, DB_E_NOTSUPPORTED);
    // TABLES takes four restrictions. A fifth is refused even when all are empty, so the count
    // matters and not just the values.
    Rows(DBSCHEMA_TABLES, {nullptr, nullptr, nullptr, nullptr, nullptr}, {L"TABLE_NAME"}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    Rows(DBSCHEMA_FOREIGN_KEYS, {}, {L"TABLE_NAME"}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
}

}  // namespace
}  // namespace sqliteprov_test
