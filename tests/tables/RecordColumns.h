// Helpers that walk a record's column bindings: fill every column, set every status
// word, compare two records column by column.
#pragma once

#include <ROVezo/Tables.h>

#include <gtest/gtest.h>

#include <string>

namespace tables_test {

// Sets every bound column of the record to a value of its type that depends on the
// column and the seed; texts fill their whole width (C−1 characters).
template <class R>
void FillRecord(R& record, int seed) {
    DBCOUNTITEM count = 0;
    const DBBINDING* b = R::GetColumnBindings(&count);
    BYTE* p = reinterpret_cast<BYTE*>(&record);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        BYTE* value = p + b[i].obValue;
        DBLENGTH& length = *reinterpret_cast<DBLENGTH*>(p + b[i].obLength);
        *reinterpret_cast<DBSTATUS*>(p + b[i].obStatus) = DBSTATUS_S_OK;
        switch (b[i].wType) {
        case DBTYPE_I4:
            *reinterpret_cast<LONG*>(value) = seed * 1000 + static_cast<LONG>(b[i].iOrdinal) * (seed % 2 ? -1 : 1);
            length = sizeof(LONG);
            break;
        case DBTYPE_DATE:
        case DBTYPE_R8:
            *reinterpret_cast<double*>(value) = seed + b[i].iOrdinal / 8.0 - 3.0;
            length = sizeof(double);
            break;
        case DBTYPE_WSTR: {
            auto* text = reinterpret_cast<wchar_t*>(value);
            DBLENGTH chars = b[i].cbMaxLen / sizeof(wchar_t) - 1;
            for (DBLENGTH k = 0; k < chars; ++k) text[k] = static_cast<wchar_t>(L'a' + (seed + b[i].iOrdinal + k) % 26);
            text[chars] = 0;
            length = chars * sizeof(wchar_t);
            break;
        }
        }
    }
}

// Sets every status word to the one given.
template <class R>
void SetAllStatus(R& record, DBSTATUS status) {
    DBCOUNTITEM count = 0;
    const DBBINDING* b = R::GetColumnBindings(&count);
    for (DBCOUNTITEM i = 0; i < count; ++i)
        *reinterpret_cast<DBSTATUS*>(reinterpret_cast<BYTE*>(&record) + b[i].obStatus) = status;
}

// Compares the bound columns of two records: status, value and, for texts, length.
template <class R>
void ExpectSameColumns(const R& expected, const R& actual) {
    DBCOUNTITEM count = 0;
    const DBBINDING* b = R::GetColumnBindings(&count);
    const BYTE* e = reinterpret_cast<const BYTE*>(&expected);
    const BYTE* a = reinterpret_cast<const BYTE*>(&actual);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        SCOPED_TRACE("column " + std::to_string(b[i].iOrdinal));
        auto status = [&](const BYTE* p) { return *reinterpret_cast<const DBSTATUS*>(p + b[i].obStatus); };
        EXPECT_EQ(status(a), status(e));
        if (status(e) != DBSTATUS_S_OK) continue;
        switch (b[i].wType) {
        case DBTYPE_I4:
            EXPECT_EQ(*reinterpret_cast<const LONG*>(a + b[i].obValue),
                      *reinterpret_cast<const LONG*>(e + b[i].obValue));
            break;
        case DBTYPE_DATE:
        case DBTYPE_R8:
            EXPECT_EQ(*reinterpret_cast<const double*>(a + b[i].obValue),
                      *reinterpret_cast<const double*>(e + b[i].obValue));
            break;
        case DBTYPE_WSTR:
            EXPECT_STREQ(reinterpret_cast<const wchar_t*>(a + b[i].obValue),
                         reinterpret_cast<const wchar_t*>(e + b[i].obValue));
            EXPECT_EQ(*reinterpret_cast<const DBLENGTH*>(a + b[i].obLength),
                      *reinterpret_cast<const DBLENGTH*>(e + b[i].obLength));
            break;
        }
    }
}

}  // namespace tables_test
