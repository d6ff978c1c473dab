// Rectangle helpers; an empty rectangle is one with no area (right <= left or bottom <= top).
#include "winuser.h"

#include <algorithm>

// Plain arithmetic on caller-owned rectangles, with no shared state or locking. Right and bottom
// edges are exclusive, and IsRectEmpty supplies the test for emptiness that the intersection and
// union build on. Null pointers are answered with a result instead of being followed.
extern "C" BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

extern "C" BOOL WINAPI SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

extern "C" BOOL WINAPI CopyRect(LPRECT dest, const RECT* source) {
    if (dest == nullptr || source == nullptr)
        return FALSE;
    *dest = *source;
    return TRUE;
}

// Half-open test: {0,0,10,10} contains (9,9) but not (10,10), so adjoining rectangles never share
// a point.
extern "C" BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    if (rect == nullptr)
        return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

extern "C" BOOL WINAPI IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

extern "C" BOOL WINAPI IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (dest == nullptr)
        return FALSE;
    if (a == nullptr || b == nullptr || IsRectEmpty(a) || IsRectEmpty(b)) {
        *dest = RECT{};
        return FALSE;
    }
    // Built in a local, so `dest` may be one of the inputs. {0,0,10,10} and {10,0,20,10} give
    // {10,0,10,10}, which is empty: touching edges do not intersect.
    RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = result;
    return TRUE;
}

extern "C" BOOL WINAPI UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (dest == nullptr)
        return FALSE;
    // A null input counts as empty here, so the branches below only follow the pointer that is not
    // empty.
    bool emptyA = IsRectEmpty(a);
    bool emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *dest = RECT{};
        return FALSE;
    }
    if (emptyA) {
        *dest = *b;
        return TRUE;
    }
    if (emptyB) {
        *dest = *a;
        return TRUE;
    }
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    return TRUE;
}

extern "C" BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink. {0,0,10,10} by -6 becomes {6,6,4,4}, which IsRectEmpty reports as
// empty.
extern "C" BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

// Compares coordinates, not areas, so two empty rectangles at different places are unequal.
extern "C" BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (a == nullptr || b == nullptr)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
