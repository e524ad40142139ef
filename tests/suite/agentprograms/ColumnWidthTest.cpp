// The CREATE TABLE texts made from the table file declare what the records bind: the same
// columns, each of the type and width its record's buffer holds.
#include <ROVezo/Tables.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "SuiteDatabases.h"

namespace {

// The column's name is dropped, so a column is known only by its place in the list. The width
// stays 0 for a type declared without one, such as INTEGER.
struct DeclaredColumn {
    std::wstring type;  // upper case, without the width
    size_t width = 0;   // VARCHAR(n): n
};

// The column declarations of "CREATE TABLE ... (a T, b T(n), ...)", in order.
std::vector<DeclaredColumn> DeclaredColumns(const wchar_t* createSql) {
    std::wstring sql = createSql;
    std::vector<DeclaredColumn> columns;
    // The body runs from the first opening to the last closing parenthesis, so the parentheses of
    // VARCHAR(n) stay inside it.
    size_t open = sql.find(L'(');
    std::wstring body = sql.substr(open + 1, sql.rfind(L')') - open - 1);
    size_t start = 0;
    while (start < body.size()) {
        // Only a comma at depth 0 ends a column, so one inside a type's parentheses does not split
        // it. The depth is unsigned, and adding -1 wraps round to the right value: 1 goes back to
        // 0.
        size_t depth = 0, end = start;
        for (; end < body.size() && !(body[end] == L',' && depth == 0); ++end)
            depth += body[end] == L'(' ? 1 : body[end] == L')' ? -1 : 0;
        std::wstring column = body.substr(start, end - start);
        size_t name = column.find_first_not_of(L' ');
        // Each declaration needs a name, a blank and a type. With no blank after the name the
        // substr below starts at npos and throws. " b VARCHAR(40)" gives the declared text
        // "VARCHAR(40)", then the type VARCHAR and the width 40.
        size_t type = column.find(L' ', name);
        std::wstring declared = column.substr(column.find_first_not_of(L' ', type));
        DeclaredColumn c;
        size_t paren = declared.find(L'(');
        c.type = declared.substr(0, paren);
        // stoul stops at the closing parenthesis, so "40)" reads as 40.
        if (paren != std::wstring::npos) c.width = std::stoul(declared.substr(paren + 1));
        columns.push_back(c);
        // Steps over the comma; after the last column this lands beyond the end of the body and
        // ends the loop.
        start = end + 1;
    }
    return columns;
}

// A binding type without a case here gives "?", which is no SQL type, so a record that starts to
// use one fails the comparison until it is added.
const wchar_t* DeclaredTypeOf(DBTYPE type) {
    switch (type) {
    case DBTYPE_I4: return L"INTEGER";
    case DBTYPE_DATE: return L"DATETIME";
    case DBTYPE_R8: return L"REAL";
    case DBTYPE_WSTR: return L"VARCHAR";
    default: return L"?";
    }
}

template <class TRecord>
void ExpectRecordMatchesTable(const suitecommon::SuiteTable& table) {
    SCOPED_TRACE(::testing::Message() << "table " << std::string(table.name, table.name + wcslen(table.name)));
    DBCOUNTITEM count = 0;
    const DBBINDING* bindings = TRecord::GetColumnBindings(&count);
    std::vector<DeclaredColumn> declared = DeclaredColumns(table.createSql);
    ASSERT_EQ(declared.size(), count);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        SCOPED_TRACE(::testing::Message() << "column " << bindings[i].iOrdinal);
        const DeclaredColumn& column = declared[bindings[i].iOrdinal - 1];
        EXPECT_EQ(column.type, DeclaredTypeOf(bindings[i].wType));
        if (bindings[i].wType == DBTYPE_WSTR) {
            EXPECT_EQ(column.width, bindings[i].cbMaxLen / sizeof(wchar_t) - 1);
        }
    }
}

TEST(ColumnWidthTest, EveryRecordBufferHoldsWhatItsTableDeclares) {
    ExpectRecordMatchesTable<PimMdb::CPhonebookAccessor>(suitecommon::kPhonebookTable);
    ExpectRecordMatchesTable<PimMdb::CGroupAccessor>(suitecommon::kPhoneGroupTable);
    ExpectRecordMatchesTable<PimMdb::COrganiserAccessor>(suitecommon::kOrganiserTable);
    ExpectRecordMatchesTable<MsgMdb::CSmsAccessor>(suitecommon::kSmsTable);
    ExpectRecordMatchesTable<MsgMdb::CMmsAccessor>(suitecommon::kMmsTable);
    ExpectRecordMatchesTable<SetMdb::CProfileAccessor>(suitecommon::kProfileTable);
}

}  // namespace
