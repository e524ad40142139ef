// Construction, copy and destruction of the six records and tables: m_strExtra
// and the bound members are copied, m_session is shared with one reference per
// copy, and m_bFlag travels with the table.
#include "FakeProvider.h"
#include "RecordColumns.h"

#include <ROVezo/Tables.h>

#include <gtest/gtest.h>

namespace {

using tables_test::CountedUnknown;
using tables_test::ExpectSameColumns;
using tables_test::FillRecord;

// Maps a record to the table built on it, so that a test typed by record can construct the table
// too. The primary template stays undefined: a record without a specialization fails to compile.
template <class T>
struct TableOf;
template <>
struct TableOf<PimMdb::CPhonebookAccessor> {
    using Type = PimMdb::CPhonebook;
};
template <>
struct TableOf<PimMdb::CGroupAccessor> {
    using Type = PimMdb::CGroup;
};
template <>
struct TableOf<PimMdb::COrganiserAccessor> {
    using Type = PimMdb::COrganiser;
};
template <>
struct TableOf<MsgMdb::CSmsAccessor> {
    using Type = MsgMdb::CSms;
};
template <>
struct TableOf<MsgMdb::CMmsAccessor> {
    using Type = MsgMdb::CMms;
};
template <>
struct TableOf<SetMdb::CProfileAccessor> {
    using Type = SetMdb::CProfile;
};

template <class R>
class RecordCopy : public testing::Test {};

using Records = testing::Types<PimMdb::CPhonebookAccessor, PimMdb::CGroupAccessor, PimMdb::COrganiserAccessor,
                               MsgMdb::CSmsAccessor, MsgMdb::CMmsAccessor, SetMdb::CProfileAccessor>;
struct RecordNames {
    template <class R>
    static std::string GetName(int i) {
        // The index is the type's position in Records, so both lists must keep the same order and
        // length.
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
        // The smart pointer takes its own reference, which makes the count 2 with the one
        // CountedUnknown starts with. The copy below raises it to 3, and its destructor brings it
        // back to 2.
        original.m_session = &session;
        original.m_strExtra = L"extra";
        FillRecord(original, 7);
        ASSERT_EQ(session.References(), 2u);
        {
            TypeParam copy(original);
            EXPECT_EQ(session.References(), 3u);
            EXPECT_EQ(copy.m_session.p, &session);
            EXPECT_EQ(copy.m_strExtra, L"extra");
            ExpectSameColumns(original, copy);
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
        FillRecord(b, 40);
        // The assignment drops a's reference to first, from 2 to 1, and adds one to second: the
        // test's own, b's and now a's make 3.
        a = b;
        EXPECT_EQ(first.References(), 1u);
        EXPECT_EQ(second.References(), 3u);
        EXPECT_EQ(a.m_strExtra, L"from b");
        ExpectSameColumns(b, a);

        // The last reference of a session held only here survives self-assignment.
        CountedUnknown only;
        TypeParam c;
        c.m_session = &only;
        only.Release();  // the test's own reference: c now holds the last one
        TypeParam& alias = c;
        c = alias;
        EXPECT_EQ(only.References(), 1u);
        EXPECT_EQ(c.m_session.p, &only);
        // The count rises from 1 to 2 here and falls to 1 when c is destroyed. As c is declared
        // after only, it goes first, while the object it points to still exists.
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
    // Neither table has been opened, so rowset pointers, row handle, accessors and buffer must all
    // be empty, whatever the flag.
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
    // The pointer must lead to the copy itself. Copied as a plain value, it would still point to
    // withFalse.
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
        // The template argument is spelled out because binding offsets count from the start of the
        // record. Deduction would pick Table and take the address of the whole table instead of
        // its record part.
        FillRecord<TypeParam>(source, 3);
        Table copy(source);
        Table assigned;
        assigned = source;
        // One reference each for the test, source, copy and assigned.
        EXPECT_EQ(session.References(), 4u);
        ExpectSameColumns<TypeParam>(source, copy);
        ExpectSameColumns<TypeParam>(source, assigned);
        EXPECT_EQ(assigned.m_strExtra, L"row");
    }
    EXPECT_EQ(session.References(), 1u);
}

}  // namespace
