// The column and accessor maps a record declares, in the templates' documented form.
//
//   BEGIN_COLUMN_MAP(CRecord)                      one automatic accessor (number 0)
//       COLUMN_ENTRY(1, m_nId)                     value only, its type from the member
//       COLUMN_ENTRY_LENGTH_STATUS(2, m_szName, m_nNameLength, m_nNameStatus)
//       COLUMN_ENTRY_TYPE(3, DBTYPE_DATE, m_dtWhen)
//       BOOKMARK_ENTRY(m_bookmark)                 the row's bookmark, ordinal 0
//   END_COLUMN_MAP()
//
//   BEGIN_ACCESSOR_MAP(CRecord, 2)                 several accessors, each automatic or not
//       BEGIN_ACCESSOR(0, true) ... END_ACCESSOR()
//       BEGIN_ACCESSOR(1, false) ... END_ACCESSOR()
//   END_ACCESSOR_MAP()
//
// Every entry binds by ordinal into the record, in memory the record owns. A map gives
// the record AccessorMapSize (its number of accessors), GetAccessorBindings (one
// accessor's bindings and whether it is automatic) and GetColumnBindings (accessor 0's).
#pragma once

#include "Bookmark.h"

#include <cstddef>

// The OLE DB type of a member, for the entries that take the type from the member.
template <class T>
struct COleDbTypeOf;
#define OLEDB_TYPE_OF(T, type)                \
    template <>                               \
    struct COleDbTypeOf<T> {                  \
        static constexpr DBTYPE value = type; \
    };
OLEDB_TYPE_OF(signed char, DBTYPE_I1)
OLEDB_TYPE_OF(BYTE, DBTYPE_UI1)
OLEDB_TYPE_OF(short, DBTYPE_I2)
OLEDB_TYPE_OF(unsigned short, DBTYPE_UI2)
OLEDB_TYPE_OF(int, DBTYPE_I4)
OLEDB_TYPE_OF(long, DBTYPE_I4)
OLEDB_TYPE_OF(unsigned int, DBTYPE_UI4)
OLEDB_TYPE_OF(unsigned long, DBTYPE_UI4)
OLEDB_TYPE_OF(LONGLONG, DBTYPE_I8)
OLEDB_TYPE_OF(ULONGLONG, DBTYPE_UI8)
OLEDB_TYPE_OF(float, DBTYPE_R4)
OLEDB_TYPE_OF(double, DBTYPE_R8)
OLEDB_TYPE_OF(CY, DBTYPE_CY)
OLEDB_TYPE_OF(DECIMAL, DBTYPE_DECIMAL)
OLEDB_TYPE_OF(DB_NUMERIC, DBTYPE_NUMERIC)
OLEDB_TYPE_OF(GUID, DBTYPE_GUID)
OLEDB_TYPE_OF(VARIANT, DBTYPE_VARIANT)
OLEDB_TYPE_OF(DBDATE, DBTYPE_DBDATE)
OLEDB_TYPE_OF(DBTIME, DBTYPE_DBTIME)
OLEDB_TYPE_OF(DBTIMESTAMP, DBTYPE_DBTIMESTAMP)
OLEDB_TYPE_OF(FILETIME, DBTYPE_FILETIME)
#undef OLEDB_TYPE_OF
template <size_t n>
struct COleDbTypeOf<char[n]> {
    static constexpr DBTYPE value = DBTYPE_STR;
};
template <size_t n>
struct COleDbTypeOf<wchar_t[n]> {
    static constexpr DBTYPE value = DBTYPE_WSTR;
};
template <size_t n>
struct COleDbTypeOf<BYTE[n]> {
    static constexpr DBTYPE value = DBTYPE_BYTES;
};

#define _OLEDB_MEMBER_TYPE(data) COleDbTypeOf<decltype(_OLEDB_Record::data)>::value
#define _OLEDB_MEMBER_SIZE(data) sizeof(static_cast<_OLEDB_Record*>(nullptr)->data)

// One binding into the record: obLength and obStatus count only where dwPart says.
inline DBBINDING OleDbColumnBinding(DBORDINAL iOrdinal, DBTYPE wType, DBLENGTH cbMaxLen, BYTE bPrecision, BYTE bScale,
                                    DBBYTEOFFSET obValue, DBBYTEOFFSET obLength, DBBYTEOFFSET obStatus, DBPART dwPart) {
    DBBINDING b = {};
    b.iOrdinal = iOrdinal;
    b.obValue = obValue;
    b.obLength = (dwPart & DBPART_LENGTH) ? obLength : 0;
    b.obStatus = (dwPart & DBPART_STATUS) ? obStatus : 0;
    b.dwPart = dwPart;
    b.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
    b.eParamIO = DBPARAMIO_NOTPARAM;
    b.cbMaxLen = cbMaxLen;
    b.wType = wType;
    b.bPrecision = bPrecision;
    b.bScale = bScale;
    return b;
}

// The maps' macros open and close blocks that the formatter cannot follow.
// clang-format off
// A record may hold members that are no plain data (a CString, a bookmark): the
// offsets of its bound members are still fixed, which is all a binding needs.
#define BEGIN_ACCESSOR_MAP(x, num)                                                                 \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")      \
    static ULONG AccessorMapSize() { return num; }                                                \
    static const DBBINDING* GetAccessorBindings(ULONG _nAccessor, DBCOUNTITEM* _pcBindings, bool* _pbAuto) { \
        typedef x _OLEDB_Record;                                                                   \
        *_pcBindings = 0;                                                                          \
        if (_pbAuto) *_pbAuto = false;                                                             \
        switch (_nAccessor) {                                                                      \
        default: return nullptr;

#define BEGIN_ACCESSOR(num, bAuto)            \
        case num: {                           \
            if (_pbAuto) *_pbAuto = (bAuto);  \
            static const DBBINDING _rgBindings[] = {

// A closing empty binding keeps an accessor without columns well-formed; it is not counted.
#define END_ACCESSOR()                                                           \
                DBBINDING{}};                                                    \
            *_pcBindings = sizeof(_rgBindings) / sizeof(_rgBindings[0]) - 1;     \
            return _rgBindings;                                                  \
        }

#define END_ACCESSOR_MAP()                                                       \
        }                                                                        \
    }                                                                            \
    static const DBBINDING* GetColumnBindings(DBCOUNTITEM* pcBindings) {         \
        return GetAccessorBindings(0, pcBindings, nullptr);                      \
    }                                                                            \
    _Pragma("GCC diagnostic pop")

#define BEGIN_COLUMN_MAP(x) BEGIN_ACCESSOR_MAP(x, 1) BEGIN_ACCESSOR(0, true)
#define END_COLUMN_MAP() END_ACCESSOR() END_ACCESSOR_MAP()
// clang-format on

#define _OLEDB_ENTRY(nOrdinal, wType, nLength, nPrecision, nScale, data, length, status, dwPart)                    \
    OleDbColumnBinding(nOrdinal, wType, nLength, nPrecision, nScale, offsetof(_OLEDB_Record, data), length, status, \
                       dwPart),
#define _OLEDB_OFFSET(member) offsetof(_OLEDB_Record, member)

#define COLUMN_ENTRY_EX(nOrdinal, wType, nLength, nPrecision, nScale, data, length, status)                        \
    _OLEDB_ENTRY(nOrdinal, wType, nLength, nPrecision, nScale, data, _OLEDB_OFFSET(length), _OLEDB_OFFSET(status), \
                 DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)
#define COLUMN_ENTRY(nOrdinal, data) \
    _OLEDB_ENTRY(nOrdinal, _OLEDB_MEMBER_TYPE(data), _OLEDB_MEMBER_SIZE(data), 0, 0, data, 0, 0, DBPART_VALUE)
#define COLUMN_ENTRY_LENGTH(nOrdinal, data, length)                                                                  \
    _OLEDB_ENTRY(nOrdinal, _OLEDB_MEMBER_TYPE(data), _OLEDB_MEMBER_SIZE(data), 0, 0, data, _OLEDB_OFFSET(length), 0, \
                 DBPART_VALUE | DBPART_LENGTH)
#define COLUMN_ENTRY_STATUS(nOrdinal, data, status)                                                                  \
    _OLEDB_ENTRY(nOrdinal, _OLEDB_MEMBER_TYPE(data), _OLEDB_MEMBER_SIZE(data), 0, 0, data, 0, _OLEDB_OFFSET(status), \
                 DBPART_VALUE | DBPART_STATUS)
#define COLUMN_ENTRY_LENGTH_STATUS(nOrdinal, data, length, status)                                                \
    _OLEDB_ENTRY(nOrdinal, _OLEDB_MEMBER_TYPE(data), _OLEDB_MEMBER_SIZE(data), 0, 0, data, _OLEDB_OFFSET(length), \
                 _OLEDB_OFFSET(status), DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)
#define COLUMN_ENTRY_TYPE(nOrdinal, wType, data) \
    _OLEDB_ENTRY(nOrdinal, wType, _OLEDB_MEMBER_SIZE(data), 0, 0, data, 0, 0, DBPART_VALUE)
#define COLUMN_ENTRY_TYPE_SIZE(nOrdinal, wType, nLength, data) \
    _OLEDB_ENTRY(nOrdinal, wType, nLength, 0, 0, data, 0, 0, DBPART_VALUE)
#define COLUMN_ENTRY_TYPE_STATUS(nOrdinal, wType, status, data)                                   \
    _OLEDB_ENTRY(nOrdinal, wType, _OLEDB_MEMBER_SIZE(data), 0, 0, data, 0, _OLEDB_OFFSET(status), \
                 DBPART_VALUE | DBPART_STATUS)
#define COLUMN_ENTRY_PS(nOrdinal, nPrecision, nScale, data)                                                    \
    _OLEDB_ENTRY(nOrdinal, _OLEDB_MEMBER_TYPE(data), _OLEDB_MEMBER_SIZE(data), nPrecision, nScale, data, 0, 0, \
                 DBPART_VALUE)

// The row's bookmark into a CBookmark<nSize> member; the rowset must be opened with
// DBPROP_BOOKMARKS (or DBPROP_IRowsetLocate) set.
#define BOOKMARK_ENTRY(variable)                                                                                   \
    OleDbColumnBinding(0, DBTYPE_BYTES, decltype(_OLEDB_Record::variable)::BookmarkSize(), 0, 0,                   \
                       offsetof(_OLEDB_Record, variable) + decltype(_OLEDB_Record::variable)::ValueOffset(), 0, 0, \
                       DBPART_VALUE),

// The command a CCommand runs when it is opened without a text.
#define DEFINE_COMMAND_EX(x, wszCommand)                      \
    static HRESULT GetDefaultCommand(LPCWSTR* ppwszCommand) { \
        *ppwszCommand = wszCommand;                           \
        return S_OK;                                          \
    }
#define DEFINE_COMMAND(x, szCommand) DEFINE_COMMAND_EX(x, _T(szCommand))
