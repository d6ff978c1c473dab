// Rectangle helpers: intersection, union, emptiness, containment and the in-place operations.
#include "windows.h"

#include <gtest/gtest.h>

namespace {

// Runs the rectangle calls on rectangles whose left and top edges belong to them and whose right
// and bottom edges do not. Each PairCase row holds two inputs with the expected overlap and union,
// and Same compares all four edges. An inverted or zero-width rectangle counts as empty.
struct PairCase {
    RECT a;
    RECT b;
    BOOL intersects;
    RECT intersection;
    RECT united;
};

bool Same(const RECT& x, const RECT& y) {
    return EqualRect(&x, &y) != FALSE;
}

TEST(Rect, intersect_and_union_follow_the_table) {
    // In the first row the overlap takes the larger left and top and the smaller right and bottom,
    // giving 5,5,10,10; the union takes the opposite choices.
    const PairCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}, {0, 0, 20, 20}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}}, // touching edges only
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, {0, 0, 10, 10}},     // contained
        {{0, 0, 0, 10}, {2, 2, 4, 4}, FALSE, {0, 0, 0, 0}, {2, 2, 4, 4}},       // an empty one is ignored
        {{5, 5, 1, 1}, {6, 6, 2, 2}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}},        // both inverted
        {{-10, -10, -5, -5}, {-7, -7, 0, 0}, TRUE, {-7, -7, -5, -5}, {-10, -10, 0, 0}},
    };
    for (const auto& c : cases) {
        // The preset shows that the output is written even when the call returns FALSE, as all
        // zeros.
        RECT out{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(Same(out, c.intersection))
            << out.left << "," << out.top << "," << out.right << "," << out.bottom;
        RECT un{-1, -1, -1, -1};
        // The union fails only when both inputs are empty, so the expected return follows from the
        // expected rectangle.
        EXPECT_EQ(UnionRect(&un, &c.a, &c.b), IsRectEmpty(&c.united) ? FALSE : TRUE);
        EXPECT_TRUE(Same(un, c.united)) << un.left << "," << un.top << "," << un.right << "," << un.bottom;
    }
}

TEST(Rect, points_on_the_right_and_bottom_edges_are_outside) {
    RECT r{200, 0, 800, 480};
    EXPECT_TRUE(PtInRect(&r, POINT{200, 0}));
    EXPECT_TRUE(PtInRect(&r, POINT{799, 479}));
    EXPECT_FALSE(PtInRect(&r, POINT{800, 100}));
    EXPECT_FALSE(PtInRect(&r, POINT{300, 480}));
    EXPECT_FALSE(PtInRect(&r, POINT{199, 10}));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(Rect, in_place_operations_move_grow_copy_and_empty) {
    RECT r{};
    ASSERT_TRUE(SetRect(&r, 10, 20, 30, 40));
    ASSERT_TRUE(OffsetRect(&r, 5, -5));
    EXPECT_TRUE(Same(r, RECT{15, 15, 35, 35}));
    // Positive amounts move edges outward, 15 - 3 = 12 and 35 + 3 = 38; the negative one pulls top
    // and bottom in to 16 and 34.
    ASSERT_TRUE(InflateRect(&r, 3, -1));
    EXPECT_TRUE(Same(r, RECT{12, 16, 38, 34}));
    RECT copy{-1, -1, -1, -1};
    ASSERT_TRUE(CopyRect(&copy, &r));
    EXPECT_TRUE(EqualRect(&copy, &r));
    ASSERT_TRUE(SetRectEmpty(&copy));
    EXPECT_TRUE(IsRectEmpty(&copy));
    EXPECT_FALSE(IsRectEmpty(&r));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(EqualRect(&r, nullptr));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(CopyRect(nullptr, &r));
}

} // namespace
