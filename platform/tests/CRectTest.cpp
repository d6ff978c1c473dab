// CRect, CPoint and CSize: edge rules, offsets, intersections and conversions to the Win32 structures.
#include <afx.h>

#include <gtest/gtest.h>

namespace {
// Takes the Win32 base structure, so a CRect can be passed as it is. The edges come in the order
// left, top, right, bottom and are checked one by one, so a failure tells which edge is off.
void ExpectRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}
} // namespace

TEST(CRect, sizes_edges_and_hit_tests_treat_right_and_bottom_as_outside) {
    // Left is not zero, so mixing up right and width shows: 800 - 200 gives 600. The centre is
    // halfway between the edges, (200 + 800) / 2 = 500.
    CRect rc(200, 0, 800, 480);
    EXPECT_EQ(rc.Width(), 600);
    EXPECT_EQ(rc.Height(), 480);
    EXPECT_EQ(rc.Size(), CSize(600, 480));
    EXPECT_EQ(rc.CenterPoint(), CPoint(500, 240));
    EXPECT_EQ(rc.TopLeft(), CPoint(200, 0));
    EXPECT_EQ(rc.BottomRight(), CPoint(800, 480));

    // The last point inside is one less than right and bottom. The left and top edges themselves
    // belong to the rectangle.
    struct Case {
        POINT p;
        BOOL inside;
    } cases[] = {
        {{200, 0}, TRUE}, {{799, 479}, TRUE}, {{800, 10}, FALSE}, {{10, 480}, FALSE}, {{199, 5}, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(rc.PtInRect(c.p), c.inside);
    }

    EXPECT_FALSE(rc.IsRectEmpty());
    // No width is enough to be empty, even with a height of 4.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect(9, 0, 5, 9).IsRectEmpty()); // inverted edges have no area
    EXPECT_TRUE(CRect().IsRectNull());
    // Null asks for four zero edges, while empty asks only for no area: this one is empty but not
    // null.
    EXPECT_FALSE(CRect(1, 0, 1, 0).IsRectNull());
}

TEST(CRect, it_passes_as_a_rect_pointer_and_converts_from_rect_values) {
    RECT raw = {1, 2, 3, 4};
    CRect rc(raw);
    EXPECT_TRUE(rc == raw);
    // The conversion gives the address of rc itself and not of a copy, so the write below changes
    // rc.
    LPRECT p = rc;
    p->right = 30;
    EXPECT_EQ(rc.right, 30);
    CRect copy;
    copy = raw;
    ExpectRect(copy, 1, 2, 3, 4);
    EXPECT_TRUE(copy != rc);
    // Right and bottom come from adding the size to the corner: 10 + 5 and 20 + 6.
    ExpectRect(CRect(CPoint(10, 20), CSize(5, 6)), 10, 20, 15, 26);
    ExpectRect(CRect(static_cast<LPCRECT>(nullptr)), 0, 0, 0, 0);
    copy.SetRect(7, 8, 9, 10);
    ExpectRect(copy, 7, 8, 9, 10);
    copy.SetRectEmpty();
    EXPECT_TRUE(copy.IsRectNull());
}

TEST(CRect, moves_offsets_inflation_and_normalisation) {
    CRect rc(10, 20, 110, 70);
    rc.OffsetRect(5, -5);
    ExpectRect(rc, 15, 15, 115, 65);
    // Moves the corner to the given place and keeps the size of 100 by 50.
    rc.MoveToXY(0, 0);
    ExpectRect(rc, 0, 0, 100, 50);
    // Each side moves outward, so the width grows by twice the first argument, from 100 to 104.
    rc.InflateRect(2, 3);
    ExpectRect(rc, -2, -3, 102, 53);
    rc.DeflateRect(2, 3);
    ExpectRect(rc, 0, 0, 100, 50);
    // With four values each side moves inward by its own amount: right becomes 100 - 3 = 97 and
    // bottom 50 - 4 = 46.
    rc.DeflateRect(1, 2, 3, 4);
    ExpectRect(rc, 1, 2, 97, 46);
    rc += CPoint(1, 1);
    ExpectRect(rc, 2, 3, 98, 47);
    ExpectRect(rc - CSize(2, 3), 0, 0, 96, 44);

    // Left is greater than right and top greater than bottom; normalising swaps each pair.
    CRect inverted(50, 60, 10, 20);
    inverted.NormalizeRect();
    ExpectRect(inverted, 10, 20, 50, 60);
}

TEST(CRect, intersection_and_union_follow_the_window_library_rules) {
    CRect out(9, 9, 9, 9);
    // The overlap takes the larger left and top and the smaller right and bottom.
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 100, 100), CRect(50, 60, 200, 200)));
    ExpectRect(out, 50, 60, 100, 100);
    // Filled with other values again, so the null result below must have been written by the
    // failed call.
    out.SetRect(9, 9, 99, 99);
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10))); // touching edges only
    EXPECT_TRUE(out.IsRectNull());

    // The union is the smallest rectangle around both, so it also covers the gap between them.
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 10, 10), CRect(20, 5, 30, 40)));
    ExpectRect(out, 0, 0, 30, 40);
    EXPECT_TRUE(out.UnionRect(CRect(5, 5, 5, 5), CRect(20, 5, 30, 40))); // the empty one is left out
    ExpectRect(out, 20, 5, 30, 40);
    // Neither has any area, the second for want of width, so the result is null and the answer
    // FALSE.
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(3, 3, 3, 9)));
    EXPECT_TRUE(out.IsRectNull());

    CRect a(0, 0, 10, 10);
    a &= CRect(5, 5, 20, 20);
    ExpectRect(a, 5, 5, 10, 10);
    a |= CRect(0, 0, 1, 1);
    ExpectRect(a, 0, 0, 10, 10);
}

TEST(CRect, points_and_sizes_add_subtract_and_unpack_signed_words) {
    CPoint p(3, 4);
    p.Offset(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p + CSize(1, 2), CPoint(5, 7));
    // The difference of two points is a size, not a point.
    EXPECT_EQ(CPoint(10, 10) - CPoint(4, 5), CSize(6, 5));
    EXPECT_EQ(-p, CPoint(-4, -5));
    // The low word is x and the high word is y, both signed. The -5 is packed as 0xFFFB and must
    // not come back as 65531.
    CPoint packed(static_cast<LPARAM>(MAKELONG(-5, 300)));
    EXPECT_EQ(packed, CPoint(-5, 300));

    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s, CSize(3, 4));
    EXPECT_EQ(s - CSize(3, 4), CSize(0, 0));
    EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(-1, 2))), CSize(-1, 2));
}
