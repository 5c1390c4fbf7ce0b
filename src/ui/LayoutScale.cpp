#include "ui/LayoutScale.h"

#include <cstdint>

namespace zandor::ui {
namespace {

// Plain integers (ranges, values, font numbers) are no lengths and keep their value.
struct ScaleValue {
    int dpi;
    void operator()(Length& v) const { v.px = ScaleToDpi(v.px, dpi); }
    void operator()(Size& v) const { v = {ScaleToDpi(v.cx, dpi), ScaleToDpi(v.cy, dpi)}; }
    void operator()(Rect& v) const { v = ScaleToDpi(v, dpi); }
    void operator()(ImageRef& v) const { ScaleBetween(v, kBaseDpi, dpi); }
    template <class T>
    void operator()(T&) const {}
};

void ScaleNode(ControlNode& node, int dpi) {
    for (Property& p : node.properties) std::visit(ScaleValue{dpi}, p.value);
    for (ControlNode& child : node.children) ScaleNode(child, dpi);
}

}  // namespace

namespace {

// value * to / from, halves away from zero.
int MulDivRound(int value, int to, int from) {
    const int64_t twice = 2 * static_cast<int64_t>(value) * to;
    return static_cast<int>(twice >= 0 ? (twice + from) / (2 * from)
                                       : -((-twice + from) / (2 * from)));
}

}  // namespace

int ScaleToDpi(int value, int dpi) {
    return MulDivRound(value, dpi, kBaseDpi);
}

Rect ScaleToDpi(const Rect& r, int dpi) {
    return ScaleBetween(r, kBaseDpi, dpi);
}

int ScaleBetween(int value, int fromDpi, int toDpi) {
    if (fromDpi <= 0) return value;
    // Through the layout's own 96 DPI: from any density at or above it the way back is exact,
    // so the value lands where a fresh layout at `toDpi` has it, however often it moved.
    const int design = fromDpi == kBaseDpi ? value : MulDivRound(value, kBaseDpi, fromDpi);
    return ScaleToDpi(design, toDpi);
}

Rect ScaleBetween(const Rect& r, int fromDpi, int toDpi) {
    return {ScaleBetween(r.left, fromDpi, toDpi), ScaleBetween(r.top, fromDpi, toDpi),
            ScaleBetween(r.right, fromDpi, toDpi), ScaleBetween(r.bottom, fromDpi, toDpi)};
}

void ScaleBetween(ImageRef& image, int fromDpi, int toDpi) {
    if (image.dest) image.dest = ScaleBetween(*image.dest, fromDpi, toDpi);
    image.corner = ScaleBetween(image.corner, fromDpi, toDpi);
}

void ScaleLayout(Layout& layout, int dpi) {
    if (dpi == kBaseDpi || dpi <= 0) return;
    layout.window.size = {ScaleToDpi(layout.window.size.cx, dpi),
                          ScaleToDpi(layout.window.size.cy, dpi)};
    layout.window.caption = ScaleToDpi(layout.window.caption, dpi);
    for (FontDesc& font : layout.fonts) font.size = ScaleToDpi(font.size, dpi);
    ScaleNode(layout.root, dpi);
}

}  // namespace zandor::ui
