/*
 * Checks that a CIndexHelper starts zeroed and empty, and that its copy constructor yields equal
 * values in a separate set. Filled builds a source object, Elements lists its set in iteration
 * order, and the tests compare that list with one sorted by hand.
 */
#include <ROVezo/IndexHelper.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

CIndexHelper Filled(DWORD d1, DWORD d2, DWORD d3, const std::vector<DWORD>& indexes) {
    CIndexHelper h;
    h.m_dwData1 = d1;
    h.m_dwData2 = d2;
    h.m_dwData3 = d3;
    // Indexes may come in any order, since the set sorts them: 9, 1, 5 reads back as 1, 5, 9.
    h.m_setIndexes.insert(indexes.begin(), indexes.end());
    return h;
}

std::vector<DWORD> Elements(const CIndexHelper& h) { return {h.m_setIndexes.begin(), h.m_setIndexes.end()}; }

TEST(CIndexHelperTest, StartsAtZeroWithAnEmptySet) {
    CIndexHelper h;
    EXPECT_EQ(h.m_dwData1, 0u);
    EXPECT_EQ(h.m_dwData2, 0u);
    EXPECT_EQ(h.m_dwData3, 0u);
    EXPECT_TRUE(h.m_setIndexes.empty());
}

TEST(CIndexHelperTest, CopyHoldsTheSameValuesInASetOfItsOwn) {
    struct Case {
        DWORD d1, d2, d3;
        std::vector<DWORD> indexes;
        std::vector<DWORD> ordered;
    } cases[] = {
        {0, 0, 0, {}, {}},
        {1, 2, 3, {9, 1, 5}, {1, 5, 9}},
        {0xFFFFFFFF, 0x80000000, 7, {0xFFFFFFFF, 0, 0x7FFFFFFF, 0x80000000}, {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.indexes.size() << " elements");
        CIndexHelper source = Filled(c.d1, c.d2, c.d3, c.indexes);
        CIndexHelper copy(source);
        EXPECT_EQ(copy.m_dwData1, c.d1);
        EXPECT_EQ(copy.m_dwData2, c.d2);
        EXPECT_EQ(copy.m_dwData3, c.d3);
        EXPECT_EQ(Elements(copy), c.ordered);

        // Each object is changed in turn. A shared tree would show the 7 in source, or lose the
        // copy's elements at the clear.
        copy.m_setIndexes.insert(7);
        EXPECT_EQ(Elements(source), c.ordered);
        source.m_setIndexes.clear();
        EXPECT_EQ(copy.m_setIndexes.size(), c.ordered.size() + 1);  // no case holds 7
    }
}

TEST(CIndexHelperTest, ALargeSetIsCopiedElementForElement) {
    CIndexHelper source;
    DWORD x = 12345;
    // The loop tests the set's size, not a number of rounds, so a repeated value would only cost
    // another round.
    while (source.m_setIndexes.size() < 100000) {
        x = x * 1103515245u + 12345u;  // scattered values, so that the tree is built out of order
        source.m_setIndexes.insert(x);
    }
    CIndexHelper copy(source);
    EXPECT_EQ(copy.m_setIndexes.size(), 100000u);
    EXPECT_TRUE(copy.m_setIndexes == source.m_setIndexes);
}

}  // namespace
