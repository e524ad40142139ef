/*
 * Checks that arrays keep their order and size while entries are removed, inserted and copied, and
 * that typed pointer arrays hand back pointers of their own type. Each test fills a local array,
 * changes it and compares what is left, so the tests share no state and can run in any order.
 */
#include <afxtempl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CArrayTest, RemovingWhileWalkingVisitsEveryOtherEntryOnce) {
    CArray<HWND, HWND> list;
    for (UINT_PTR i = 1; i <= 6; ++i) list.Add(reinterpret_cast<HWND>(i));
    // Drop the even entries and look at the same position again, as the monitors do.
    std::vector<UINT_PTR> visited;
    for (INT_PTR i = 0; i < list.GetSize();) {
        UINT_PTR v = reinterpret_cast<UINT_PTR>(list[i]);
        visited.push_back(v);
        // Removal moves the next entry to position i, so i advances only when the entry stays;
        // otherwise 3 would be skipped after 2.
        if (v % 2 == 0) list.RemoveAt(i);
        else ++i;
    }
    EXPECT_EQ(visited, (std::vector<UINT_PTR>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[2], reinterpret_cast<HWND>(5));
}

TEST(CArrayTest, RemoveAtAndInsertAtKeepOrderAndClampCounts) {
    CArray<CString, const CString&> a;
    for (const wchar_t* s : {L"a", L"b", L"c", L"d"}) a.Add(s);
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_STREQ(a[1], L"d");
    // Only one entry follows position 1, so the count of 99 is cut to it.
    a.RemoveAt(1, 99);
    EXPECT_EQ(a.GetSize(), 1);
    a.RemoveAt(5);
    a.RemoveAt(-1);
    EXPECT_EQ(a.GetSize(), 1);
    a.InsertAt(0, CString(L"z"), 2);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_STREQ(a[0], L"z");
    EXPECT_STREQ(a[2], L"a");
    a.Add(a[0]);  // an element of the array itself, while the array grows
    EXPECT_STREQ(a[3], L"z");
    CArray<CString, const CString&> copy(a);
    a.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 4);
    EXPECT_THROW(copy.GetAt(4), CInvalidArgException*);
}

struct Item {
    int n;
};

TEST(CTypedPtrArrayTest, HoldsTypedPointersInAPtrArray) {
    Item a{1}, b{2};
    CTypedPtrArray<CPtrArray, Item*> items;
    items.Add(&a);
    items.Add(&b);
    EXPECT_EQ(items[1]->n, 2);
    items.RemoveAt(0);
    EXPECT_EQ(items.GetAt(0), &b);
    EXPECT_TRUE(items.IsKindOf(RUNTIME_CLASS(CPtrArray)));
}

}  // namespace
