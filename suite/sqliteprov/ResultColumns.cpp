/*
 * Builds a TableSchema from a prepared statement: ResultSchema walks the result's columns, asks
 * ResultColumnType for a type name and has ColumnTypeFromDeclared turn that name into a type and
 * size.
 */
#include "ResultColumns.h"

#include "ColumnTypes.h"

namespace orvsql {

namespace {

struct ClassType {
    int storageClass;
    const char* declared;
};

// The declared type that stands for each storage class.
const ClassType kClassTypes[] = {
    {SQLITE_INTEGER, "BIGINT"},
    {SQLITE_FLOAT, "REAL"},
    {SQLITE_TEXT, "TEXT"},
    {SQLITE_BLOB, "BLOB"},
};

}  // namespace

std::string ResultColumnType(sqlite3_stmt* stmt, int i) {
    if (const char* declared = sqlite3_column_decltype(stmt, i)) return declared;
    // Without a current row the value calls are undefined, so an expression in an empty result
    // gets no type name.
    if (!sqlite3_stmt_busy(stmt)) return std::string();
    // For example, count(*) has no declared type; its integer value yields BIGINT.
    const int storageClass = sqlite3_column_type(stmt, i);
    for (const ClassType& c : kClassTypes)
        if (c.storageClass == storageClass) return c.declared;
    return std::string();
}

TableSchema ResultSchema(sqlite3_stmt* stmt) {
    TableSchema schema;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        ColumnSchema column;
        column.name = FromUtf8(sqlite3_column_name(stmt, i));
        column.quotedName = QuoteIdentifier(column.name);
        const ColumnType type = ColumnTypeFromDeclared(ResultColumnType(stmt, i).c_str());
        column.type = type.type;
        column.size = type.size;
        column.notNull = false;
        schema.columns.push_back(std::move(column));
    }
    return schema;
}

}  // namespace orvsql
