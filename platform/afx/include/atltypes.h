// The small geometry types: CPoint, CSize and CRect over the platform's POINT, SIZE
// and RECT, usable wherever those are asked for (header-only).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Adds arithmetic to the platform structure without adding fields or virtual functions, so the
// object has the layout of a plain SIZE. CPoint and CRect below are built the same way, and the
// three feed each other: subtracting two points gives a size, a size shifts a point, and either
// one can shift a rectangle. The binary operators take the plain platform structures, so wrapped
// and unwrapped values mix freely as right-hand operands. Coordinates are plain integers with no
// overflow check.
class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = cy = 0; }
    CSize(int initCX, int initCY) noexcept {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) noexcept {
        cx = initSize.cx;
        cy = initSize.cy;
    }
    // Explicit, unlike the SIZE constructor, so a position does not silently become an extent; the
    // caller has to write CSize(pt).
    explicit CSize(POINT initPt) noexcept {
        cx = initPt.x;
        cy = initPt.y;
    }

    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept {
        cx -= size.cx;
        cy -= size.cy;
    }
    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = y = 0; }
    CPoint(int initX, int initY) noexcept {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) noexcept {
        x = initPt.x;
        y = initPt.y;
    }
    // The reverse conversion is explicit for the same reason: x takes cx and y takes cy only when
    // asked for by name.
    explicit CPoint(SIZE initSize) noexcept {
        x = initSize.cx;
        y = initSize.cy;
    }

    void Offset(int xOffset, int yOffset) noexcept {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    // Goes through Offset with both parts negated, so Offset holds the one piece of code that
    // moves a point in place.
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

// A rectangle whose right and bottom edges lie outside it, as the platform's.
class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { SetRect(l, t, r, b); }
    CRect(const RECT& srcRect) noexcept { CopyRect(&srcRect); }
    CRect(LPCRECT lpSrcRect) noexcept { CopyRect(lpSrcRect); }
    // The far corner is computed from the size: point (10, 20) with size (30, 40) gives right 40
    // and bottom 60.
    CRect(POINT point, SIZE size) noexcept { SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy); }
    CRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

    // Negative while the edges are swapped: left 10 and right 4 give -6. Call NormalizeRect first
    // where a true extent is needed.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Views left and top as one point, relying on the two being adjacent and laid out like POINT.
    // The result refers into this rectangle, so changing it moves that corner alone and resizes
    // the rectangle; it must not outlive the rectangle.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the half: edges 0 and 5 give a centre of 2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Hands out the rectangle itself, not a copy, so a platform call that fills a RECT writes
    // straight into this object.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty, which accepts any rectangle without a positive width and height:
    // (5, 5, 5, 9) is empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // In (0, 0, 10, 10) the point (0, 0) is inside and (10, 5) is not. A rectangle with swapped
    // edges contains no point, so normalize it first.
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }
    void SetRect(int x1, int y1, int x2, int y2) noexcept {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    // Reads through the pointer unchecked, so it must not be null; the constructor taking LPCRECT
    // has the same precondition.
    void CopyRect(LPCRECT lpSrcRect) noexcept {
        SetRect(lpSrcRect->left, lpSrcRect->top, lpSrcRect->right, lpSrcRect->bottom);
    }
    BOOL EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }
    // Each amount is applied to both opposite edges, so the width grows by 2 * x: (10, 10, 20, 20)
    // inflated by (2, 3) becomes (8, 7, 22, 23).
    void InflateRect(int x, int y) noexcept { SetRect(left - x, top - y, right + x, bottom + y); }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    void InflateRect(int l, int t, int r, int b) noexcept { SetRect(left - l, top - t, right + r, bottom + b); }
    // Deflating by more than half the extent swaps the edges instead of stopping at empty: (0, 0,
    // 4, 4) deflated by (3, 3) becomes (3, 3, 1, 1).
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int x, int y) noexcept { SetRect(left + x, top + y, right + x, bottom + y); }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    // Shifts by the distance from the present corner, which keeps the size: (5, 5, 15, 25) moved
    // to (0, 0) becomes (0, 0, 10, 20).
    void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
    // Swaps each pair of edges on its own, so (10, 0, 4, 8) becomes (4, 0, 10, 8) and an ordered
    // rectangle is left as it is.
    void NormalizeRect() noexcept {
        if (left > right) {
            int t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            int t = top;
            top = bottom;
            bottom = t;
        }
    }
    // FALSE, with an empty result, when the two do not overlap.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::IntersectRect(this, lpRect1, lpRect2); }
    // The smallest rectangle around both. An empty source is ignored, and the result is FALSE only
    // when both are empty.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2); }

    bool operator==(const RECT& rect) const noexcept { return EqualRect(&rect) != FALSE; }
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator&=(const RECT& rect) noexcept {
        // The copy keeps the old edges as a source while this object receives the result.
        CRect a(*this);
        IntersectRect(a, &rect);
    }
    void operator|=(const RECT& rect) noexcept {
        CRect a(*this);
        UnionRect(a, &rect);
    }
    CRect operator+(POINT point) const noexcept {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const noexcept {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator&(const RECT& rect) const noexcept {
        CRect r;
        r.IntersectRect(this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const noexcept {
        CRect r;
        r.UnionRect(this, &rect);
        return r;
    }
};
