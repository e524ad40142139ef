// What a database, a table and a column of the suite's databases are. The suite's own
// come from the table file, made into SuiteTables.h by the build.
#pragma once

#include <DbConsumer/DbConsumer.h>

#include <cstddef>

namespace suitecommon {

struct SuiteDatabase {
    const wchar_t* file;  // in "<common folder>\Data"
};

enum class SqlType { Integer, Varchar, DateTime, Real };

struct SuiteColumn {
    DBORDINAL ordinal;
    const wchar_t* name;
    SqlType type;
    size_t width;            // VARCHAR's characters, 0 for the other types
    const wchar_t* heading;  // the demo's title of the column, empty where it shows none
};

struct SuiteTable {
    const wchar_t* name;
    const SuiteDatabase& database;
    const wchar_t* createSql;
    const SuiteColumn* columns;  // in ordinal order, from 1
    size_t columnCount;
};

// The definition of the table that a table class (PimMdb::CPhonebook) reads.
template <class TTable>
constexpr const SuiteTable& TableOf() = delete;

}  // namespace suitecommon
