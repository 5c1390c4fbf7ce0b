#include "ui/LayoutScale.h"

#include <cstdint>

namespace zandor::ui {
namespace {

Rect ScaleRect(const Rect& r, int dpi) {
    return {ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.right, dpi),
            ScaleToDpi(r.bottom, dpi)};
}

// Plain integers (ranges, values, font numbers) are no lengths and keep their value.
struct ScaleValue {
    int dpi;
    void operator()(Length& v) const { v.px = ScaleToDpi(v.px, dpi); }
    void operator()(Size& v) const { v = {ScaleToDpi(v.cx, dpi), ScaleToDpi(v.cy, dpi)}; }
    void operator()(Rect& v) const { v = ScaleRect(v, dpi); }
    void operator()(ImageRef& v) const {
        if (v.dest) v.dest = ScaleRect(*v.dest, dpi);
        v.corner = ScaleRect(v.corner, dpi);
    }
    template <class T>
    void operator()(T&) const {}
};

void ScaleNode(ControlNode& node, int dpi) {
    for (Property& p : node.properties) std::visit(ScaleValue{dpi}, p.value);
    for (ControlNode& child : node.children) ScaleNode(child, dpi);
}

}  // namespace

int ScaleToDpi(int value, int dpi) {
    const int64_t scaled = static_cast<int64_t>(value) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + kBaseDpi / 2) / kBaseDpi
                                        : -((-scaled + kBaseDpi / 2) / kBaseDpi));
}

void ScaleLayout(Layout& layout, int dpi) {
    if (dpi == kBaseDpi || dpi <= 0) return;
    layout.window.size = {ScaleToDpi(layout.window.size.cx, dpi),
                          ScaleToDpi(layout.window.size.cy, dpi)};
    layout.window.caption = ScaleRect(layout.window.caption, dpi);
    for (FontDesc& font : layout.fonts) font.size = ScaleToDpi(font.size, dpi);
    ScaleNode(layout.root, dpi);
}

}  // namespace zandor::ui
