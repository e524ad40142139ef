// Construction, copy and destruction of the six records and tables: m_strExtra
// and the bound members are copied, m_session is shared with one reference per
// copy, and m_bFlag travels with the table.
#include "FakeProvider.h"

#include <ROVezo/Tables.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using tables_test::CountedUnknown;

template <class T>
struct TableOf;
template <> struct TableOf<PimMdb::CPhonebookAccessor> { using Type = PimMdb::CPhonebook; };
template <> struct TableOf<PimMdb::CGroupAccessor> { using Type = PimMdb::CGroup; };
template <> struct TableOf<PimMdb::COrganiserAccessor> { using Type = PimMdb::COrganiser; };
template <> struct TableOf<MsgMdb::CSmsAccessor> { using Type = MsgMdb::CSms; };
template <> struct TableOf<MsgMdb::CMmsAccessor> { using Type = MsgMdb::CMms; };
template <> struct TableOf<SetMdb::CProfileAccessor> { using Type = SetMdb::CProfile; };

// Fills every bound value, length and status with a pattern that differs per byte.
template <class R>
void FillBound(R& record, BYTE seed) {
    DBCOUNTITEM count = 0;
    const DBBINDING* b = R::GetColumnBindings(&count);
    BYTE* p = reinterpret_cast<BYTE*>(&record);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        for (DBLENGTH k = 0; k < b[i].cbMaxLen; ++k) p[b[i].obValue + k] = static_cast<BYTE>(seed + i + k);
        std::memset(p + b[i].obLength, seed + 1, sizeof(DBLENGTH));
        std::memset(p + b[i].obStatus, seed + 2, sizeof(DBSTATUS));
    }
}

template <class R>
bool SameBound(const R& a, const R& b) {
    DBCOUNTITEM count = 0;
    const DBBINDING* bind = R::GetColumnBindings(&count);
    const BYTE* pa = reinterpret_cast<const BYTE*>(&a);
    const BYTE* pb = reinterpret_cast<const BYTE*>(&b);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        if (std::memcmp(pa + bind[i].obValue, pb + bind[i].obValue, bind[i].cbMaxLen) ||
            std::memcmp(pa + bind[i].obLength, pb + bind[i].obLength, sizeof(DBLENGTH)) ||
            std::memcmp(pa + bind[i].obStatus, pb + bind[i].obStatus, sizeof(DBSTATUS)))
            return false;
    }
    return true;
}

template <class R>
class RecordCopy : public testing::Test {};

using Records = testing::Types<PimMdb::CPhonebookAccessor, PimMdb::CGroupAccessor, PimMdb::COrganiserAccessor,
                               MsgMdb::CSmsAccessor, MsgMdb::CMmsAccessor, SetMdb::CProfileAccessor>;
struct RecordNames {
    template <class R>
    static std::string GetName(int i) {
        const char* names[] = {"CPhonebookAccessor", "CGroupAccessor", "COrganiserAccessor",
                               "CSmsAccessor",       "CMmsAccessor",   "CProfileAccessor"};
        return names[i];
    }
};
TYPED_TEST_SUITE(RecordCopy, Records, RecordNames);

TYPED_TEST(RecordCopy, NewRecordHasEmptyExtraAndNoSession) {
    TypeParam record;
    EXPECT_TRUE(record.m_strExtra.IsEmpty());
    EXPECT_EQ(record.m_session.p, nullptr);
}

TYPED_TEST(RecordCopy, CopiesShareTheSessionAndReleaseItOnceEach) {
    CountedUnknown session;
    {
        TypeParam original;
        original.m_session = &session;
        original.m_strExtra = L"extra";
        FillBound(original, 7);
        ASSERT_EQ(session.References(), 2u);
        {
            TypeParam copy(original);
            EXPECT_EQ(session.References(), 3u);
            EXPECT_EQ(copy.m_session.p, &session);
            EXPECT_EQ(copy.m_strExtra, L"extra");
            EXPECT_TRUE(SameBound(copy, original));
        }
        EXPECT_EQ(session.References(), 2u);
    }
    EXPECT_EQ(session.References(), 1u);
}

TYPED_TEST(RecordCopy, AssignmentTakesTheNewSessionBeforeReleasingTheOld) {
    CountedUnknown first, second;
    {
        TypeParam a, b;
        a.m_session = &first;
        b.m_session = &second;
        b.m_strExtra = L"from b";
        FillBound(b, 40);
        a = b;
        EXPECT_EQ(first.References(), 1u);
        EXPECT_EQ(second.References(), 3u);
        EXPECT_EQ(a.m_strExtra, L"from b");
        EXPECT_TRUE(SameBound(a, b));

        // The last reference of a session held only here survives self-assignment.
        CountedUnknown only;
        TypeParam c;
        c.m_session = &only;
        only.Release();  // the test's own reference: c now holds the last one
        TypeParam& alias = c;
        c = alias;
        EXPECT_EQ(only.References(), 1u);
        EXPECT_EQ(c.m_session.p, &only);
        only.AddRef();  // balance c's release at its end
    }
    EXPECT_EQ(first.References(), 1u);
    EXPECT_EQ(second.References(), 1u);
}

TYPED_TEST(RecordCopy, TableFlagDefaultsToTrueAndTravelsWithCopies) {
    using Table = typename TableOf<TypeParam>::Type;
    Table byDefault;
    Table withTrue(true);
    Table withFalse(false);
    EXPECT_TRUE(byDefault.m_bFlag);
    EXPECT_TRUE(withTrue.m_bFlag);
    EXPECT_FALSE(withFalse.m_bFlag);
    for (const Table* t : {&byDefault, &withFalse}) {
        EXPECT_EQ(t->m_spRowset.p, nullptr);
        EXPECT_EQ(t->m_spRowsetChange.p, nullptr);
        EXPECT_EQ(t->m_hRow, DB_NULL_HROW);
        EXPECT_EQ(t->GetNumAccessors(), 0u);
        EXPECT_EQ(t->GetBuffer(), nullptr);
        EXPECT_EQ(t->m_pAccessor, static_cast<const CAccessorBase*>(t));
    }

    Table copy(withFalse);
    EXPECT_FALSE(copy.m_bFlag);
    EXPECT_EQ(copy.m_pAccessor, static_cast<CAccessorBase*>(&copy));
    byDefault = withFalse;
    EXPECT_FALSE(byDefault.m_bFlag);
}

TYPED_TEST(RecordCopy, TableCopyCopiesTheRecordAndSharesItsSession) {
    using Table = typename TableOf<TypeParam>::Type;
    CountedUnknown session;
    {
        Table source;
        source.m_session = &session;
        source.m_strExtra = L"row";
        FillBound<TypeParam>(source, 3);
        Table copy(source);
        Table assigned;
        assigned = source;
        EXPECT_EQ(session.References(), 4u);
        EXPECT_TRUE(SameBound<TypeParam>(copy, source));
        EXPECT_TRUE(SameBound<TypeParam>(assigned, source));
        EXPECT_EQ(assigned.m_strExtra, L"row");
    }
    EXPECT_EQ(session.References(), 1u);
}

}  // namespace
