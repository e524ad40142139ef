// The six records' declared member order, widths and column maps, each checked
// against its layout table: members in declared order with their widths, and the
// columns in ordinal order with type and width.
#include <ROVezo/Tables.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// One entry of a record's member list. Offset, size and alignment are measured by the compiler
// through MEMBER, while width is written by hand, so the test compares a measured size with an
// independent number.
struct Member {
    const char* name;
    size_t offset;
    size_t size;
    size_t align;
    size_t width;  // from the layout table
};

// The binding expected for one column. Ordinal, type and width are written by hand. The three
// offsets come from offsetof on the column's own members, so a binding that points into another
// column's value, length or status fails.
struct Column {
    DBORDINAL ordinal;
    DBTYPE type;
    DBLENGTH width;
    size_t obValue, obLength, obStatus;
};

// Everything the two tests need for one record. The fields are filled by position: LAYOUT gives
// the first three, then come the two lists and the address of the static function that returns the
// bindings and stores their count.
struct Layout {
    const char* record;
    size_t size;
    size_t align;
    std::vector<Member> members;  // declared order
    std::vector<Column> columns;  // ordinal order
    const DBBINDING* (*bindings)(DBCOUNTITEM*);
};

// The text, the interface pointer and the DBLENGTH length words are as wide as a pointer:
// 4 bytes in the 32-bit build, 8 in the 64-bit one (where DBLENGTH is ULONGLONG).
constexpr size_t kPointerWidth = sizeof(void*);

// Builds one Member entry and turns the member's name into text for failure messages. The
// shorthands below paste the column number into that name, so a renamed or missing member stops
// the build.
#define MEMBER(R, m, w) \
    { #m, offsetof(R, m), sizeof(R::m), alignof(decltype(R::m)), w }
#define EXTRA(R) MEMBER(R, m_strExtra, kPointerWidth)
#define SESSION(R) MEMBER(R, m_session, kPointerWidth)
#define VAL_I4(R, n) MEMBER(R, m_nColumn##n, 4)
// Here c counts characters including the terminating zero, and a wchar_t takes 2 bytes: 51
// characters give 102 bytes, 256 give 512.
#define VAL_WSTR(R, n, c) MEMBER(R, m_szColumn##n, 2 * (c))
#define VAL_DATE(R, n) MEMBER(R, m_dtColumn##n, 8)
#define VAL_R8(R, n) MEMBER(R, m_dblColumn##n, 8)
#define ST(R, n) MEMBER(R, m_dwColumn##n##Status, 4)
#define LN(R, n) MEMBER(R, m_dwColumn##n##Length, kPointerWidth)

// The value member is passed in whole because its prefix depends on the type. The length and
// status names follow one pattern for all types and are pasted from the number alone.
#define COLUMN(R, n, type, value, w) \
    { n, type, w, offsetof(R, value), offsetof(R, m_dwColumn##n##Length), offsetof(R, m_dwColumn##n##Status) }
#define C_I4(R, n) COLUMN(R, n, DBTYPE_I4, m_nColumn##n, 4)
#define C_WSTR(R, n, c) COLUMN(R, n, DBTYPE_WSTR, m_szColumn##n, 2 * (c))
#define C_DATE(R, n) COLUMN(R, n, DBTYPE_DATE, m_dtColumn##n, 8)
#define C_R8(R, n) COLUMN(R, n, DBTYPE_R8, m_dblColumn##n, 8)

// Expands to three initializers without braces, so they fill name, size and alignment of the
// enclosing Layout.
#define LAYOUT(name, R) name, sizeof(R), alignof(R)

using PimMdb::CGroupAccessor;
using PimMdb::COrganiserAccessor;
using PimMdb::CPhonebookAccessor;
using MsgMdb::CMmsAccessor;
using MsgMdb::CSmsAccessor;
using SetMdb::CProfileAccessor;

// The one-letter macro keeps the table short. It is undefined right after the table, as it would
// otherwise replace that letter wherever it stands alone in later code.
#define P CPhonebookAccessor
// Columns 14 to 17 form a second block of values, statuses and lengths behind the length words of
// the first 13. The member list follows memory, the column list follows the ordinals, so the two
// must not be brought into the same order.
const Layout kPhonebook = {LAYOUT("CPhonebookAccessor", P),
                           {EXTRA(P),
                            VAL_I4(P, 1),
                            VAL_I4(P, 2),
                            VAL_WSTR(P, 3, 51),
                            VAL_WSTR(P, 4, 51),
                            VAL_WSTR(P, 5, 128),
                            VAL_WSTR(P, 6, 128),
                            VAL_WSTR(P, 7, 128),
                            VAL_WSTR(P, 8, 128),
                            VAL_WSTR(P, 9, 128),
                            VAL_WSTR(P, 10, 256),
                            VAL_WSTR(P, 11, 256),
                            VAL_WSTR(P, 12, 256),
                            VAL_WSTR(P, 13, 256),
                            ST(P, 1),
                            ST(P, 2),
                            ST(P, 3),
                            ST(P, 4),
                            ST(P, 5),
                            ST(P, 6),
                            ST(P, 7),
                            ST(P, 8),
                            ST(P, 9),
                            ST(P, 10),
                            ST(P, 11),
                            ST(P, 12),
                            ST(P, 13),
                            LN(P, 1),
                            LN(P, 2),
                            LN(P, 3),
                            LN(P, 4),
                            LN(P, 5),
                            LN(P, 6),
                            LN(P, 7),
                            LN(P, 8),
                            LN(P, 9),
                            LN(P, 10),
                            LN(P, 11),
                            LN(P, 12),
                            LN(P, 13),
                            VAL_WSTR(P, 14, 256),
                            VAL_WSTR(P, 15, 256),
                            VAL_WSTR(P, 16, 256),
                            VAL_WSTR(P, 17, 256),
                            ST(P, 14),
                            ST(P, 15),
                            ST(P, 16),
                            ST(P, 17),
                            LN(P, 14),
                            LN(P, 15),
                            LN(P, 16),
                            LN(P, 17),
                            SESSION(P)},
                           {C_I4(P, 1), C_I4(P, 2), C_WSTR(P, 3, 51), C_WSTR(P, 4, 51), C_WSTR(P, 5, 128),
                            C_WSTR(P, 6, 128), C_WSTR(P, 7, 128), C_WSTR(P, 8, 128), C_WSTR(P, 9, 128),
                            C_WSTR(P, 10, 256), C_WSTR(P, 11, 256), C_WSTR(P, 12, 256), C_WSTR(P, 13, 256),
                            C_WSTR(P, 14, 256), C_WSTR(P, 15, 256), C_WSTR(P, 16, 256), C_WSTR(P, 17, 256)},
                           &P::GetColumnBindings};
#undef P

#define G CGroupAccessor
// Worked through for the 64-bit build: the texts start at 12, 114 and 626 and end at 1138, so the
// first status word moves up to 1140. The statuses end at 1156, the lengths start at 1160, and the
// record ends at 1200.
const Layout kGroup = {LAYOUT("CGroupAccessor", G),
                       {EXTRA(G), VAL_I4(G, 1), VAL_WSTR(G, 2, 51), VAL_WSTR(G, 3, 256), VAL_WSTR(G, 4, 256), ST(G, 1),
                        ST(G, 2), ST(G, 3), ST(G, 4), LN(G, 1), LN(G, 2), LN(G, 3), LN(G, 4), SESSION(G)},
                       {C_I4(G, 1), C_WSTR(G, 2, 51), C_WSTR(G, 3, 256), C_WSTR(G, 4, 256)},
                       &G::GetColumnBindings};
#undef G

#define O COrganiserAccessor
// Columns 3 to 5 form the trailing block. The status of column 12 stands between those of 6 and 7,
// though its value and length keep their numeric place. Doubles also bring padding: in the 64-bit
// build column 8 ends at 36 and column 9 starts at 40.
const Layout kOrganiser = {
    LAYOUT("COrganiserAccessor", O),
    {EXTRA(O),
     VAL_I4(O, 1),
     VAL_I4(O, 2),
     VAL_DATE(O, 6),
     VAL_DATE(O, 7),
     VAL_I4(O, 8),
     VAL_R8(O, 9),
     VAL_I4(O, 10),
     VAL_DATE(O, 11),
     VAL_I4(O, 12),
     VAL_WSTR(O, 13, 256),
     ST(O, 1),
     ST(O, 2),
     ST(O, 6),
     ST(O, 12),
     ST(O, 7),
     ST(O, 8),
     ST(O, 9),
     ST(O, 10),
     ST(O, 11),
     ST(O, 13),
     LN(O, 1),
     LN(O, 2),
     LN(O, 6),
     LN(O, 7),
     LN(O, 8),
     LN(O, 9),
     LN(O, 10),
     LN(O, 11),
     LN(O, 12),
     LN(O, 13),
     VAL_WSTR(O, 3, 256),
     VAL_WSTR(O, 4, 256),
     VAL_WSTR(O, 5, 256),
     ST(O, 3),
     ST(O, 4),
     ST(O, 5),
     LN(O, 3),
     LN(O, 4),
     LN(O, 5),
     SESSION(O)},
    {C_I4(O, 1), C_I4(O, 2), C_WSTR(O, 3, 256), C_WSTR(O, 4, 256), C_WSTR(O, 5, 256), C_DATE(O, 6), C_DATE(O, 7),
     C_I4(O, 8), C_R8(O, 9), C_I4(O, 10), C_DATE(O, 11), C_I4(O, 12), C_WSTR(O, 13, 256)},
    &O::GetColumnBindings};
#undef O

#define S CSmsAccessor
// The length of column 6 stands before that of column 5, while values and statuses run in numeric
// order. Both words have the same width, so sorting them here would leave every size right and
// still fail on the offsets.
const Layout kSms = {
    LAYOUT("CSmsAccessor", S),
    {EXTRA(S),           VAL_I4(S, 1),   VAL_I4(S, 2),   VAL_WSTR(S, 3, 51),
     VAL_WSTR(S, 4, 51), VAL_DATE(S, 5), VAL_DATE(S, 6), VAL_WSTR(S, 7, 256),
     ST(S, 1),           ST(S, 2),       ST(S, 3),       ST(S, 4),
     ST(S, 5),           ST(S, 6),       ST(S, 7),       LN(S, 1),
     LN(S, 2),           LN(S, 3),       LN(S, 4),       LN(S, 6),
     LN(S, 5),           LN(S, 7),       SESSION(S)},
    {C_I4(S, 1), C_I4(S, 2), C_WSTR(S, 3, 51), C_WSTR(S, 4, 51), C_DATE(S, 5), C_DATE(S, 6), C_WSTR(S, 7, 256)},
    &S::GetColumnBindings};
#undef S

#define M CMmsAccessor
// Column 2 comes before column 1 in all three groups, yet the column list starts with ordinal 1.
// In the 64-bit build the 510 bytes of column 2 run from 8 to 518, so column 1 starts at 520 after
// two bytes of padding.
const Layout kMms = {
    LAYOUT("CMmsAccessor", M),
    {EXTRA(M),
     VAL_WSTR(M, 2, 255),
     VAL_I4(M, 1),
     VAL_WSTR(M, 3, 255),
     VAL_WSTR(M, 4, 255),
     VAL_WSTR(M, 5, 255),
     VAL_WSTR(M, 6, 255),
     VAL_WSTR(M, 7, 255),
     VAL_WSTR(M, 8, 255),
     VAL_I4(M, 9),
     VAL_I4(M, 10),
     VAL_I4(M, 11),
     VAL_I4(M, 12),
     VAL_I4(M, 13),
     VAL_I4(M, 14),
     VAL_I4(M, 15),
     VAL_I4(M, 16),
     VAL_I4(M, 17),
     VAL_I4(M, 18),
     VAL_I4(M, 19),
     VAL_WSTR(M, 20, 255),
     VAL_WSTR(M, 21, 255),
     ST(M, 2),
     ST(M, 1),
     ST(M, 3),
     ST(M, 4),
     ST(M, 5),
     ST(M, 6),
     ST(M, 7),
     ST(M, 8),
     ST(M, 9),
     ST(M, 10),
     ST(M, 11),
     ST(M, 12),
     ST(M, 13),
     ST(M, 14),
     ST(M, 15),
     ST(M, 16),
     ST(M, 17),
     ST(M, 18),
     ST(M, 19),
     ST(M, 20),
     ST(M, 21),
     LN(M, 2),
     LN(M, 1),
     LN(M, 3),
     LN(M, 4),
     LN(M, 5),
     LN(M, 6),
     LN(M, 7),
     LN(M, 8),
     LN(M, 9),
     LN(M, 10),
     LN(M, 11),
     LN(M, 12),
     LN(M, 13),
     LN(M, 14),
     LN(M, 15),
     LN(M, 16),
     LN(M, 17),
     LN(M, 18),
     LN(M, 19),
     LN(M, 20),
     LN(M, 21),
     SESSION(M)},
    {C_I4(M, 1),        C_WSTR(M, 2, 255),  C_WSTR(M, 3, 255), C_WSTR(M, 4, 255), C_WSTR(M, 5, 255), C_WSTR(M, 6, 255),
     C_WSTR(M, 7, 255), C_WSTR(M, 8, 255),  C_I4(M, 9),        C_I4(M, 10),       C_I4(M, 11),       C_I4(M, 12),
     C_I4(M, 13),       C_I4(M, 14),        C_I4(M, 15),       C_I4(M, 16),       C_I4(M, 17),       C_I4(M, 18),
     C_I4(M, 19),       C_WSTR(M, 20, 255), C_WSTR(M, 21, 255)},
    &M::GetColumnBindings};
#undef M

#define F CProfileAccessor
// Columns 20 to 22 form the trailing block, so 23 to 25 directly follow 19 in each group of the
// first one. The column list puts them back between 19 and 23.
const Layout kProfile = {
    LAYOUT("CProfileAccessor", F),
    {EXTRA(F),
     VAL_I4(F, 1),
     VAL_WSTR(F, 2, 48),
     VAL_WSTR(F, 3, 255),
     VAL_I4(F, 4),
     VAL_WSTR(F, 5, 64),
     VAL_WSTR(F, 6, 48),
     VAL_I4(F, 7),
     VAL_WSTR(F, 8, 255),
     VAL_I4(F, 9),
     VAL_I4(F, 10),
     VAL_WSTR(F, 11, 255),
     VAL_I4(F, 12),
     VAL_WSTR(F, 13, 48),
     VAL_I4(F, 14),
     VAL_WSTR(F, 15, 256),
     VAL_WSTR(F, 16, 256),
     VAL_WSTR(F, 17, 256),
     VAL_I4(F, 18),
     VAL_I4(F, 19),
     VAL_I4(F, 23),
     VAL_WSTR(F, 24, 256),
     VAL_I4(F, 25),
     ST(F, 1),
     ST(F, 2),
     ST(F, 3),
     ST(F, 4),
     ST(F, 5),
     ST(F, 6),
     ST(F, 7),
     ST(F, 8),
     ST(F, 9),
     ST(F, 10),
     ST(F, 11),
     ST(F, 12),
     ST(F, 13),
     ST(F, 14),
     ST(F, 15),
     ST(F, 16),
     ST(F, 17),
     ST(F, 18),
     ST(F, 19),
     ST(F, 23),
     ST(F, 24),
     ST(F, 25),
     LN(F, 1),
     LN(F, 2),
     LN(F, 3),
     LN(F, 4),
     LN(F, 5),
     LN(F, 6),
     LN(F, 7),
     LN(F, 8),
     LN(F, 9),
     LN(F, 10),
     LN(F, 11),
     LN(F, 12),
     LN(F, 13),
     LN(F, 14),
     LN(F, 15),
     LN(F, 16),
     LN(F, 17),
     LN(F, 18),
     LN(F, 19),
     LN(F, 23),
     LN(F, 24),
     LN(F, 25),
     VAL_WSTR(F, 20, 256),
     VAL_WSTR(F, 21, 256),
     VAL_WSTR(F, 22, 256),
     ST(F, 20),
     ST(F, 21),
     ST(F, 22),
     LN(F, 20),
     LN(F, 21),
     LN(F, 22),
     SESSION(F)},
    {C_I4(F, 1),         C_WSTR(F, 2, 48),   C_WSTR(F, 3, 255), C_I4(F, 4),         C_WSTR(F, 5, 64),
     C_WSTR(F, 6, 48),   C_I4(F, 7),         C_WSTR(F, 8, 255), C_I4(F, 9),         C_I4(F, 10),
     C_WSTR(F, 11, 255), C_I4(F, 12),        C_WSTR(F, 13, 48), C_I4(F, 14),        C_WSTR(F, 15, 256),
     C_WSTR(F, 16, 256), C_WSTR(F, 17, 256), C_I4(F, 18),       C_I4(F, 19),        C_WSTR(F, 20, 256),
     C_WSTR(F, 21, 256), C_WSTR(F, 22, 256), C_I4(F, 23),       C_WSTR(F, 24, 256), C_I4(F, 25)},
    &F::GetColumnBindings};
#undef F

class RecordLayout : public testing::TestWithParam<const Layout*> {};

// Rounds n up to a multiple of a by integer division; a must not be zero. AlignUp(1138, 4) is 1141
// / 4 * 4 = 1140, and a multiple such as 1160 with 8 stays as it is.
size_t AlignUp(size_t n, size_t a) { return (n + a - 1) / a * a; }

// Each member follows the one before it with no more than its alignment's padding.
TEST_P(RecordLayout, MembersStandInDeclaredOrderWithTheirWidths) {
    const Layout& layout = *GetParam();
    // Starting at zero demands that the first member sits at offset 0, with no table pointer or
    // base class data before it.
    size_t end = 0;
    for (const Member& m : layout.members) {
        EXPECT_EQ(m.size, m.width) << layout.record << "::" << m.name;
        EXPECT_EQ(m.offset, AlignUp(end, m.align)) << layout.record << "::" << m.name;
        // Continues from the measured offset, not the expected one, so a misplaced member is
        // reported once and does not make all those after it fail too.
        end = m.offset + m.size;
    }
    // After the last listed member only tail padding may follow. Further data at the end that
    // needs more room than that shows up here.
    EXPECT_EQ(layout.size, AlignUp(end, layout.align)) << layout.record;
}

TEST_P(RecordLayout, ColumnMapBindsEveryColumnByOrdinalWithValueLengthAndStatus) {
    const Layout& layout = *GetParam();
    DBCOUNTITEM count = 0;
    const DBBINDING* bindings = layout.bindings(&count);
    // Stops the test on a mismatch, because the loop indexes both arrays with the same i and could
    // run past the end of the shorter one.
    ASSERT_EQ(count, layout.columns.size()) << layout.record;
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        const DBBINDING& b = bindings[i];
        // The index is a position and the ordinal counts from 1, so entry 0 describes column 1.
        // The bindings must therefore be sorted by ordinal too.
        const Column& c = layout.columns[i];
        SCOPED_TRACE(std::string(layout.record) + " column " + std::to_string(c.ordinal));
        EXPECT_EQ(b.iOrdinal, c.ordinal);
        EXPECT_EQ(b.wType, c.type);
        EXPECT_EQ(b.cbMaxLen, c.width);
        EXPECT_EQ(b.obValue, c.obValue);
        EXPECT_EQ(b.obLength, c.obLength);
        EXPECT_EQ(b.obStatus, c.obStatus);
        // All three parts must be requested: a provider uses the length and status offsets only if
        // their bits are set here.
        EXPECT_EQ(b.dwPart, DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS);
        // The casts give both sides the field's own type for the comparison. Client-owned fits
        // bindings whose values lie inside the record itself.
        EXPECT_EQ(b.dwMemOwner, static_cast<DBMEMOWNER>(DBMEMOWNER_CLIENTOWNED));
        EXPECT_EQ(b.eParamIO, static_cast<DBPARAMIO>(DBPARAMIO_NOTPARAM));
        // Precision and scale stay zero, as none of the four column types used here is a scaled
        // numeric.
        EXPECT_EQ(b.bPrecision, 0);
        EXPECT_EQ(b.bScale, 0);
        EXPECT_EQ(b.dwFlags, 0u);
        EXPECT_EQ(b.pTypeInfo, nullptr);
        EXPECT_EQ(b.pObject, nullptr);
        EXPECT_EQ(b.pBindExt, nullptr);
    }
}

// The parameters are addresses of constants at namespace scope, which outlive the tests, so no
// table is copied.
INSTANTIATE_TEST_SUITE_P(SixRecords, RecordLayout,
                         testing::Values(&kPhonebook, &kGroup, &kOrganiser, &kSms, &kMms, &kProfile),
                         [](const testing::TestParamInfo<const Layout*>& info) {
                             // Names each test instance after its record instead of a running
                             // number. The names must be unique and hold only characters allowed
                             // in an identifier.
                             return std::string(info.param->record);
                         });

}  // namespace
