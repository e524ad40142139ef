// CPoint, CSize and CRect: the rules of the platform's rectangles they follow.
#include <afxwin.h>
#include <gtest/gtest.h>

namespace {

TEST(CRectTest, IntersectionAndUnionFollowThePlatform) {
    struct Case {
        CRect a, b;
        BOOL overlap;
        CRect intersection, onion;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // edges touch only
        {{0, 0, 10, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},     // an empty one adds nothing
    };
    for (const Case& c : cases) {
        CRect r;
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.overlap);
        EXPECT_TRUE(r == c.intersection);
        EXPECT_TRUE((c.a & c.b) == c.intersection);
        EXPECT_TRUE((c.a | c.b) == c.onion);
    }
}

TEST(CRectTest, EdgesAndNormalizing) {
    CRect r(10, 20, 0, 5);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_EQ(r.Width(), -10);
    r.NormalizeRect();
    EXPECT_TRUE(r == CRect(0, 5, 10, 20));
    EXPECT_TRUE(r.PtInRect(CPoint(0, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));  // the right edge lies outside
    r.TopLeft() += CSize(1, 1);
    EXPECT_TRUE(r == CRect(1, 6, 10, 20));
    r.MoveToXY(0, 0);
    EXPECT_TRUE(r.Size() == CSize(9, 14));
    EXPECT_TRUE(CRect(CPoint(2, 3), CSize(4, 5)) == CRect(2, 3, 6, 8));
    RECT plain = CRect(1, 2, 3, 4);
    EXPECT_EQ(plain.bottom, 4);
}

}  // namespace
