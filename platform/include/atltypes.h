// CRect, CPoint and CSize value types.
#pragma once

#include "windows.h"

// Integer geometry for window coordinates: a size, a position and a rectangle, each deriving from
// the matching Windows struct and adding no data, so the objects convert freely to and from the
// plain structs. The operators on rectangles mostly reduce to three edge operations: offset,
// inflate and set. Edges are stored exactly as given; a rectangle may be inverted until
// NormalizeRect is called, and the emptiness test treats an inverted one as having no area. The
// in-place operators change the object, while the binary ones work on a copy.
class CPoint;
class CRect;

// A width and height.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE size) : SIZE(size) {}
    // Implicit, like its counterpart in CPoint, so a position can stand in as a distance from the
    // origin: x becomes cx and y becomes cy.
    CSize(POINT point) : SIZE{point.x, point.y} {}
    // Low word cx, high word cy, each signed.
    explicit CSize(DWORD size) : SIZE{static_cast<SHORT>(LOWORD(size)), static_cast<SHORT>(HIWORD(size))} {}

    void SetSize(int x, int y) {
        cx = x;
        cy = y;
    }
    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
    void operator+=(SIZE other) {
        cx += other.cx;
        cy += other.cy;
    }
    void operator-=(SIZE other) {
        cx -= other.cx;
        cy -= other.cy;
    }
    CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// A position.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT point) : POINT(point) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // A packed message position: low word x, high word y, each signed.
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    void SetPoint(int newX, int newY) {
        x = newX;
        y = newY;
    }
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const { return !(*this == other); }
    void operator+=(SIZE size) { Offset(size); }
    // Goes through the two-integer Offset with both parts negated, so adding and subtracting share
    // one piece of arithmetic.
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two positions is a distance, hence the CSize result: (30, 50) - (10, 20)
    // gives cx 20, cy 30. Subtracting a SIZE instead gives another position.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

// A rectangle: left and top inside, right and bottom just outside.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives the all-zero rectangle, which IsRectEmpty reports as empty; UnionRect
    // relies on this when it tests its inputs.
    CRect(LPCRECT rect) : RECT(rect != nullptr ? *rect : RECT{0, 0, 0, 0}) {}
    // The size is added to the corner to get the outer edges: point (10, 20) with size 30 by 40
    // gives 10, 20, 40, 60.
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are inverted; call NormalizeRect first if a positive extent is
    // needed.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Points at this object itself, so a function that takes an LPRECT writes straight into these
    // edges.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (a width or height of zero or less). Null: every edge is zero.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    // Stricter than IsRectEmpty: 5, 5, 5, 5 is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // For 0, 0, 10, 10 the point (9, 9) is inside and (10, 10) is not. An inverted rectangle
    // contains no point.
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    BOOL EqualRect(LPCRECT rect) const {
        return rect != nullptr && left == rect->left && top == rect->top && right == rect->right &&
               bottom == rect->bottom;
    }

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT topLeft, POINT bottomRight) {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rect) {
        if (rect != nullptr)
            *static_cast<RECT*>(this) = *rect;
    }

    // Each amount applies to both opposite edges, so the width grows by twice x: 10, 10, 20, 20
    // inflated by 2, 3 becomes 8, 7, 22, 23.
    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The four members are amounts per edge, not coordinates. The pointer must not be null.
    void InflateRect(LPCRECT rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the edges from crossing: a width of 10 deflated by 6 on each side ends as -2.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT rect) { InflateRect(-rect->left, -rect->top, -rect->right, -rect->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x) {
        // The right edge must be set first, because Width() still needs the old left. With edges
        // 10 and 30, moving to 5 gives right 25, then left 5.
        right = x + Width();
        left = x;
    }
    void MoveToY(int y) {
        bottom = y + Height();
        top = y;
    }
    void MoveToXY(int x, int y) {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect() {
        if (left > right) {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }

    // The common part; an empty result becomes 0, 0, 0, 0 and gives FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) {
        // Built in a local before this object is written, so either argument may point to this
        // object, as operator&= does. Both pointers must be valid.
        CRect r(max(a->left, b->left), max(a->top, b->top), min(a->right, b->right),
                min(a->bottom, b->bottom));
        // Rectangles that only touch do not overlap: spans 0 to 10 and 10 to 20 give left 10 and
        // right 10, which is empty.
        if (CRect(a).IsRectEmpty() || CRect(b).IsRectEmpty() || r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    // The smallest rectangle holding both; empty rectangles are left out. Both empty: 0, 0, 0, 0 and FALSE.
    BOOL UnionRect(LPCRECT a, LPCRECT b) {
        // Without leaving empties out, joining 0, 0, 0, 0 with 5, 5, 10, 10 would stretch the
        // result to the origin.
        bool emptyA = CRect(a).IsRectEmpty();
        bool emptyB = CRect(b).IsRectEmpty();
        if (emptyA && emptyB) {
            SetRectEmpty();
            return FALSE;
        }
        if (emptyA) {
            *this = *b;
        } else if (emptyB) {
            *this = *a;
        } else {
            // The arguments are all evaluated before SetRect stores anything, so operator|= can
            // pass this object as an input. Gaps are covered too: 0, 0, 10, 10 and 20, 5, 30, 8
            // give 0, 0, 30, 10.
            SetRect(min(a->left, b->left), min(a->top, b->top), max(a->right, b->right),
                    max(a->bottom, b->bottom));
        }
        return TRUE;
    }

    CRect& operator=(const RECT& rect) {
        *static_cast<RECT*>(this) = rect;
        return *this;
    }
    bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // A rectangle operand grows the edges, whereas a point or size moves them: 10, 10, 20, 20 +=
    // 1, 2, 3, 4 gives 9, 8, 23, 24.
    void operator+=(LPCRECT rect) { InflateRect(rect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT rect) { DeflateRect(rect); }
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT point) const {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator+(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator&(const RECT& rect) const {
        CRect r;
        // The BOOL result can be dropped because a failed intersection already leaves r at all
        // zeros.
        r.IntersectRect(this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const {
        CRect r;
        r.UnionRect(this, &rect);
        return r;
    }
};
