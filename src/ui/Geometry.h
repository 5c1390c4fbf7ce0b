// Integer geometry of the toolkit, in pixels; right and bottom are exclusive.
#pragma once

#include <algorithm>

namespace zandor::ui {

// Plain value types for points, sizes and rectangles; the rectangle operations return new values
// and leave their operands unchanged. Because right and bottom are exclusive, a width is a plain
// subtraction and two rectangles that share an edge do not overlap. Intersect turns an empty
// outcome into the zero rectangle, and Union skips an empty operand.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(Size a, Size b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(Size a, Size b) { return !(a == b); }
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool Contains(const Rect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // `by` holds four margins, not a rectangle. Margins wider than the box give crossed edges,
    // which Empty reports.
    Rect Deflate(const Rect& by) const {
        return {left + by.left, top + by.top, right - by.right, bottom - by.bottom};
    }
    // {0,0,10,10} and {10,0,20,10} give left 10 and right 10, which is empty, so the result is the
    // zero rectangle.
    Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.Empty() ? Rect{} : r;
    }
    // Without the two tests an empty {0,0,0,0} joined to {50,50,60,60} would stretch the result to
    // {0,0,60,60}.
    Rect Union(const Rect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    static Rect FromSize(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace zandor::ui
