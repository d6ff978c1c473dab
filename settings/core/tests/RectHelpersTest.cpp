// SetRectFromSize: rectangles given as left, top, width and height.
#include "RectHelpers.h"

#include <gtest/gtest.h>

namespace {

// Checks that right is left plus width and bottom is top plus height, also for negative positions:
// left -10 with width 5 gives right -5. Each rectangle starts with junk in all four fields, so a
// field left unwritten fails its check.
TEST(SetRectFromSize, turns_position_and_size_into_edges) {
    struct Case {
        int left, top, width, height;
        RECT expected;
    } cases[] = {
        {200, 60, 100, 50, {200, 60, 300, 110}},
        {0, 0, 0, 0, {0, 0, 0, 0}},
        {-10, -20, 5, 5, {-10, -20, -5, -15}},
    };
    for (const Case& c : cases) {
        RECT rect = {int32_t(0xdeadbeef), int32_t(0xdeadbeef), int32_t(0xdeadbeef), int32_t(0xdeadbeef)};
        SetRectFromSize(&rect, c.left, c.top, c.width, c.height);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
    SetRectFromSize(NULL, 1, 2, 3, 4); // nothing to write: no fault
}

} // namespace
