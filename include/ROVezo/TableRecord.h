// How the phone data records and tables are declared.
//
// A record lists its members in declared order, in runs that read like its layout
// table: RECORD_VALUES(I4(1), WSTR(3, 51), DATE(6), R8(9)) declares m_nColumn1,
// m_szColumn3[51], m_dtColumn6 and m_dblColumn9; RECORD_STATUS_WORDS(1, 3) and
// RECORD_LENGTH_WORDS(1, 3) declare m_dwColumn1Status, m_dwColumn3Status and
// m_dwColumn1Length, m_dwColumn3Length. The column map is the templates' own
// (BEGIN_COLUMN_MAP): every column in ordinal order, by ordinal with value, length
// and status, each with the full width of its value member.
#pragma once

#include <afxstr.h>
#include <DbConsumer/DbConsumer.h>

#include "Export.h"

#define ROVEZO_VALUE_I4(n) LONG m_nColumn##n;
#define ROVEZO_VALUE_WSTR(n, c) WCHAR m_szColumn##n[c];
#define ROVEZO_VALUE_DATE(n) DATE m_dtColumn##n;
#define ROVEZO_VALUE_R8(n) double m_dblColumn##n;
#define ROVEZO_VALUE(column) ROVEZO_VALUE_##column
#define ROVEZO_STATUS_WORD(n) DBSTATUS m_dwColumn##n##Status;
#define ROVEZO_LENGTH_WORD(n) DBLENGTH m_dwColumn##n##Length;

// ROVEZO_FOR_EACH(m, a, b, ...) expands to m(a) m(b) ..., for up to 25 arguments.
#define ROVEZO_FE_1(m, a) m(a)
#define ROVEZO_FE_2(m, a, ...) m(a) ROVEZO_FE_1(m, __VA_ARGS__)
#define ROVEZO_FE_3(m, a, ...) m(a) ROVEZO_FE_2(m, __VA_ARGS__)
#define ROVEZO_FE_4(m, a, ...) m(a) ROVEZO_FE_3(m, __VA_ARGS__)
#define ROVEZO_FE_5(m, a, ...) m(a) ROVEZO_FE_4(m, __VA_ARGS__)
#define ROVEZO_FE_6(m, a, ...) m(a) ROVEZO_FE_5(m, __VA_ARGS__)
#define ROVEZO_FE_7(m, a, ...) m(a) ROVEZO_FE_6(m, __VA_ARGS__)
#define ROVEZO_FE_8(m, a, ...) m(a) ROVEZO_FE_7(m, __VA_ARGS__)
#define ROVEZO_FE_9(m, a, ...) m(a) ROVEZO_FE_8(m, __VA_ARGS__)
#define ROVEZO_FE_10(m, a, ...) m(a) ROVEZO_FE_9(m, __VA_ARGS__)
#define ROVEZO_FE_11(m, a, ...) m(a) ROVEZO_FE_10(m, __VA_ARGS__)
#define ROVEZO_FE_12(m, a, ...) m(a) ROVEZO_FE_11(m, __VA_ARGS__)
#define ROVEZO_FE_13(m, a, ...) m(a) ROVEZO_FE_12(m, __VA_ARGS__)
#define ROVEZO_FE_14(m, a, ...) m(a) ROVEZO_FE_13(m, __VA_ARGS__)
#define ROVEZO_FE_15(m, a, ...) m(a) ROVEZO_FE_14(m, __VA_ARGS__)
#define ROVEZO_FE_16(m, a, ...) m(a) ROVEZO_FE_15(m, __VA_ARGS__)
#define ROVEZO_FE_17(m, a, ...) m(a) ROVEZO_FE_16(m, __VA_ARGS__)
#define ROVEZO_FE_18(m, a, ...) m(a) ROVEZO_FE_17(m, __VA_ARGS__)
#define ROVEZO_FE_19(m, a, ...) m(a) ROVEZO_FE_18(m, __VA_ARGS__)
#define ROVEZO_FE_20(m, a, ...) m(a) ROVEZO_FE_19(m, __VA_ARGS__)
#define ROVEZO_FE_21(m, a, ...) m(a) ROVEZO_FE_20(m, __VA_ARGS__)
#define ROVEZO_FE_22(m, a, ...) m(a) ROVEZO_FE_21(m, __VA_ARGS__)
#define ROVEZO_FE_23(m, a, ...) m(a) ROVEZO_FE_22(m, __VA_ARGS__)
#define ROVEZO_FE_24(m, a, ...) m(a) ROVEZO_FE_23(m, __VA_ARGS__)
#define ROVEZO_FE_25(m, a, ...) m(a) ROVEZO_FE_24(m, __VA_ARGS__)
#define ROVEZO_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, \
                       _22, _23, _24, _25, name, ...)                                                                  \
    name
#define ROVEZO_FOR_EACH(m, ...)                                                                                      \
    ROVEZO_FE_PICK(__VA_ARGS__, ROVEZO_FE_25, ROVEZO_FE_24, ROVEZO_FE_23, ROVEZO_FE_22, ROVEZO_FE_21, ROVEZO_FE_20,  \
                   ROVEZO_FE_19, ROVEZO_FE_18, ROVEZO_FE_17, ROVEZO_FE_16, ROVEZO_FE_15, ROVEZO_FE_14, ROVEZO_FE_13, \
                   ROVEZO_FE_12, ROVEZO_FE_11, ROVEZO_FE_10, ROVEZO_FE_9, ROVEZO_FE_8, ROVEZO_FE_7, ROVEZO_FE_6,     \
                   ROVEZO_FE_5, ROVEZO_FE_4, ROVEZO_FE_3, ROVEZO_FE_2, ROVEZO_FE_1)                                  \
    (m, __VA_ARGS__)

#define RECORD_VALUES(...) ROVEZO_FOR_EACH(ROVEZO_VALUE, __VA_ARGS__)
#define RECORD_STATUS_WORDS(...) ROVEZO_FOR_EACH(ROVEZO_STATUS_WORD, __VA_ARGS__)
#define RECORD_LENGTH_WORDS(...) ROVEZO_FOR_EACH(ROVEZO_LENGTH_WORD, __VA_ARGS__)

// Construction, copy and destruction of a record, defined by the library. A new
// record has an empty m_strExtra, a null m_session and undefined values; a copy
// shares m_session with one more reference.
#define RECORD_SPECIAL_MEMBERS(Record) \
    Record();                          \
    Record(const Record&);             \
    Record& operator=(const Record&);  \
    ~Record();

// A table class: the table template over its record, plus the application's flag,
// which the library stores and copies and never reads. The cursor part of a copy
// follows CAccessorRowset: a copy-constructed table starts closed, an assigned-to
// table keeps its own cursor and takes the record and the flag.
#define DECLARE_TABLE_CLASS(Table, Record)                               \
    class ROVEZO_API Table : public CTable<CAccessor<Record>, CRowset> { \
    public:                                                              \
        Table(bool bFlag = true);                                        \
        Table(const Table&);                                             \
        Table& operator=(const Table&);                                  \
        ~Table();                                                        \
        bool m_bFlag;                                                    \
    };
