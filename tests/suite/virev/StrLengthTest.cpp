/*
 * Checks that a CStrLength starts as zero and zero, keeps the two values it is built from, and
 * copies both when assigned, also to itself.
 */
#include <ROVezo/StrLength.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CStrLengthTest, BuiltWithoutArgumentsHoldsZeroAndZero) {
    CStrLength single;
    CStrLength onStack[4];
    // Without parentheses after the brackets, new does not clear the memory itself, so the zeros
    // must come from the class's own constructor.
    std::unique_ptr<CStrLength[]> onHeap(new CStrLength[4]);
    EXPECT_EQ(single.m_nFirst, 0);
    EXPECT_EQ(single.m_nSecond, 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(onStack[i].m_nFirst, 0) << i;
        EXPECT_EQ(onStack[i].m_nSecond, 0u) << i;
        EXPECT_EQ(onHeap[i].m_nFirst, 0) << i;
        EXPECT_EQ(onHeap[i].m_nSecond, 0u) << i;
    }
}

TEST(CStrLengthTest, KeepsTheTypeAndTheLengthAsGiven) {
    struct Case {
        int type;
        unsigned long length;
    } cases[] = {{7, 42}, {-1, 0xFFFFFFFF}, {0x7FFFFFFF, 1}, {3, 0}};
    // The cases include the ends of both ranges: -1 must stay negative and 0xFFFFFFFF must not be
    // cut or change sign.
    for (const Case& c : cases) {
        CStrLength value(static_cast<StrType>(c.type), c.length);
        EXPECT_EQ(value.m_nFirst, c.type);
        EXPECT_EQ(value.m_nSecond, c.length);
    }
    CStrLength lengthDefaulted(static_cast<StrType>(5));
    EXPECT_EQ(lengthDefaulted.m_nFirst, 5);
    EXPECT_EQ(lengthDefaulted.m_nSecond, 0u);
}

TEST(CStrLengthTest, AssignmentCopiesBothMembers) {
    CStrLength source(static_cast<StrType>(9), 120);
    CStrLength target;
    CStrLength& result = (target = source);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.m_nFirst, 9);
    EXPECT_EQ(target.m_nSecond, 120u);
    // Assigning an object to itself must leave 9 and 120 as they were.
    CStrLength& self = target;
    target = self;
    EXPECT_EQ(target.m_nFirst, 9);
    EXPECT_EQ(target.m_nSecond, 120u);
}

}  // namespace
