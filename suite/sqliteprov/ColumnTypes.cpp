/*
 * Maps the type text of a column declaration to an OLE DB type and a size. ColumnTypeFromDeclared
 * first takes a type from the words the text contains, then lets an exact match of its first word
 * in the table override it. The size comes from the fixed-width table or, for text and bytes, from
 * the number in parentheses.
 */
#include "ColumnTypes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvsql {

namespace {

struct DeclaredTypeRule {
    const char* name;  // first word of the declared type, upper case
    DBTYPE type;
};

// clang-format off
const DeclaredTypeRule kDeclaredTypes[] = {
    {"INTEGER", DBTYPE_I4},    {"INT", DBTYPE_I4},        {"SMALLINT", DBTYPE_I4},
    {"TINYINT", DBTYPE_I4},    {"MEDIUMINT", DBTYPE_I4},  {"BIGINT", DBTYPE_I8},
    {"INT8", DBTYPE_I8},       {"REAL", DBTYPE_R8},       {"DOUBLE", DBTYPE_R8},
    {"FLOAT", DBTYPE_R8},      {"NUMERIC", DBTYPE_R8},    {"DECIMAL", DBTYPE_R8},
    {"TEXT", DBTYPE_WSTR},     {"VARCHAR", DBTYPE_WSTR},  {"NVARCHAR", DBTYPE_WSTR},
    {"CHAR", DBTYPE_WSTR},     {"NCHAR", DBTYPE_WSTR},    {"CLOB", DBTYPE_WSTR},
    {"DATE", DBTYPE_DATE},     {"DATETIME", DBTYPE_DATE}, {"BLOB", DBTYPE_BYTES},
    {"BOOLEAN", DBTYPE_BOOL},
};
// clang-format on

struct FixedSize {
    DBTYPE type;
    DBLENGTH bytes;
};

// clang-format off
const FixedSize kFixedSizes[] = {
    {DBTYPE_I1, 1}, {DBTYPE_UI1, 1}, {DBTYPE_I2, 2}, {DBTYPE_UI2, 2}, {DBTYPE_BOOL, 2},
    {DBTYPE_I4, 4}, {DBTYPE_UI4, 4}, {DBTYPE_R4, 4}, {DBTYPE_I8, 8}, {DBTYPE_UI8, 8},
    {DBTYPE_R8, 8}, {DBTYPE_DATE, 8}, {DBTYPE_CY, 8},
};
// clang-format on

const DBLENGTH kUnbounded = ~static_cast<DBLENGTH>(0);

// SQLite's affinity rules, for declared types outside the table.
DBTYPE TypeByAffinity(const std::string& upper) {
    // The order of the tests decides: a text that contains both "INT" and "CHAR" is an integer.
    // "UNSIGNED BIG INT" has no table entry for "UNSIGNED" and so becomes DBTYPE_I8 here.
    if (upper.find("INT") != std::string::npos) return DBTYPE_I8;
    if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
        upper.find("TEXT") != std::string::npos)
        return DBTYPE_WSTR;
    if (upper.find("BLOB") != std::string::npos) return DBTYPE_BYTES;
    // A column declared without a type is reported as text; whatever else is left counts as a
    // number.
    if (upper.empty()) return DBTYPE_WSTR;
    return DBTYPE_R8;
}

}  // namespace

const char* KnownDeclaredType(size_t i) {
    return i < sizeof(kDeclaredTypes) / sizeof(kDeclaredTypes[0]) ? kDeclaredTypes[i].name : nullptr;
}

// ColumnTypeFromDeclared takes the 0 as its sign to look for a declared length, so a fixed type
// missing from the table would be reported as unbounded.
DBLENGTH FixedSizeOf(DBTYPE type) {
    for (const FixedSize& f : kFixedSizes)
        if (f.type == type) return f.bytes;
    return 0;
}

ColumnType ColumnTypeFromDeclared(const char* declared) {
    std::string upper;
    // A null pointer is read as an empty declaration. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    for (const char* p = declared ? declared : ""; *p; ++p)
        upper += static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    size_t start = upper.find_first_not_of(' ');
    if (start == std::string::npos) upper.clear();
    else upper.erase(0, start);
    // The word ends at a space or a parenthesis: "VARCHAR(50)" gives "VARCHAR" and "DOUBLE
    // PRECISION" gives "DOUBLE".
    std::string word = upper.substr(0, upper.find_first_of(" ("));

    DBTYPE type = TypeByAffinity(upper);
    for (const DeclaredTypeRule& rule : kDeclaredTypes)
        if (word == rule.name) type = rule.type;

    DBLENGTH size = FixedSizeOf(type);
    if (size == 0) {
        size = kUnbounded;
        size_t open = upper.find('(');
        if (open != std::string::npos) {
            // strtol stops at the first non-digit, so "(50)" gives 50. A missing, zero or negative
            // number leaves the size unbounded. "DECIMAL(10,2)" does not get here, since its type
            // has the fixed size 8.
            long n = strtol(upper.c_str() + open + 1, nullptr, 10);
            if (n > 0) size = static_cast<DBLENGTH>(n);
        }
    }
    return {type, size};
}

}  // namespace orvsql
