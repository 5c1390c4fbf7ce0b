/*
 * Paints skin images and text onto surfaces whose alpha channel matters. DrawImage goes straight
 * to the target: it cuts the image into up to nine pieces with Corners and hands each to Blend.
 * The text and focus-frame functions draw through a TextLayer instead, which copies the area,
 * lends out the copy's DC and writes repaired pixels back when it goes out of scope. Fonts and
 * clips set on that DC have to be undone before then, so they are declared after the layer.
 */
#include "ui/Draw.h"

#include <algorithm>

#include "frame/Wide.h"
#include "ui/BackBuffer.h"

namespace zandor::ui {
namespace {

// AC_SRC_ALPHA takes the source colours as already multiplied by their alpha. An empty rectangle
// on either side draws nothing, so DrawImage can pass pieces of zero width or height unchecked.
void Blend(HDC dc, const Rect& to, HDC source, const Rect& from) {
    if (to.Empty() || from.Empty()) return;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own entry: AlphaBlend would import msimg32 only for this.
    GdiAlphaBlend(dc, to.left, to.top, to.Width(), to.Height(), source, from.left, from.top,
               from.Width(), from.Height(), blend);
}

// Splits a length into near, middle and far parts with the corners kept where they fit.
struct Split {
    int nearPart;
    int farPart;
};
Split Corners(int length, int nearPart, int farPart) {
    nearPart = std::max(0, nearPart);
    farPart = std::max(0, farPart);
    if (nearPart + farPart <= length) return {nearPart, farPart};
    if (nearPart + farPart == 0) return {0, 0};
    // Too short for both corners: they share the length in proportion and no middle is left.
    // Length 12 with corners 10 and 10 gives 6 and 6; length 5 gives 2 and 3, since the far part
    // takes the rounding.
    const int n = length * nearPart / (nearPart + farPart);
    return {n, length - n};
}

// GDI zeroes the alpha of text pixels, which would cut holes in the shape: draw on a copy, fix it.
class TextLayer {
public:
    TextLayer(HDC target, const Rect& box) : m_target(target) {
        RECT clip;
        // On an error, or with nothing left to paint, m_area stays empty and the callers stop at
        // empty().
        if (GetClipBox(target, &clip) == ERROR) return;
        m_area = box.Intersect(FromRECT(clip));
        if (m_area.Empty()) return;
        m_copy = MemoryDc(
            target, UniqueBitmap(CreateDib32(target, {m_area.Width(), m_area.Height()}, &m_bits)));
        if (!m_copy) return;
        BitBlt(m_copy.dc(), 0, 0, m_area.Width(), m_area.Height(), target, m_area.left, m_area.top,
               SRCCOPY);
        // Shifts the origin so that callers keep using the target's coordinates: for an area
        // starting at (40, 10), drawing at (40, 10) lands on the copy's first pixel.
        SetViewportOrgEx(m_copy.dc(), -m_area.left, -m_area.top, nullptr);
        // GDI batches its calls; the BitBlt has to be finished before the bits are read directly.
        GdiFlush();
        m_before.assign(m_bits, m_bits + static_cast<size_t>(m_area.Width()) * m_area.Height());
    }
    // A pixel whose colour changed was drawn on and becomes opaque. The others get their saved
    // value back, alpha included, even where GDI cleared only the alpha.
    ~TextLayer() {
        if (!m_copy) return;
        GdiFlush();
        for (size_t i = 0; i < m_before.size(); ++i) {
            if ((m_bits[i] & 0xFFFFFF) != (m_before[i] & 0xFFFFFF))
                m_bits[i] |= 0xFF000000u;
            else
                m_bits[i] = m_before[i];
        }
        // Undoes the shift, because the copy back reads from the bitmap's own (0, 0).
        SetViewportOrgEx(m_copy.dc(), 0, 0, nullptr);
        BitBlt(m_target, m_area.left, m_area.top, m_area.Width(), m_area.Height(), m_copy.dc(), 0,
               0, SRCCOPY);
    }
    TextLayer(const TextLayer&) = delete;
    TextLayer& operator=(const TextLayer&) = delete;

    // Where to draw: the copy when it could be made, else the target itself.
    HDC dc() const { return m_copy ? m_copy.dc() : m_target; }
    // Means there is nothing to paint. A copy that could not be made is a different case: the area
    // is set and dc() gives the target.
    bool empty() const { return m_area.Empty(); }

private:
    HDC m_target;
    Rect m_area;
    MemoryDc m_copy;
    uint32_t* m_bits = nullptr;
    std::vector<uint32_t> m_before;
};

// DrawTextW honours the centre and bottom flags only together with DT_SINGLELINE, which
// DrawTextLine passes.
UINT VerticalFormat(VerticalAlign v) {
    switch (v) {
        case VerticalAlign::Top: return DT_TOP;
        case VerticalAlign::Center: return DT_VCENTER;
        case VerticalAlign::Bottom: return DT_BOTTOM;
    }
    return DT_VCENTER;
}

UINT HorizontalFormat(HorizontalAlign h) {
    switch (h) {
        case HorizontalAlign::Left: return DT_LEFT;
        case HorizontalAlign::Center: return DT_CENTER;
        case HorizontalAlign::Right: return DT_RIGHT;
    }
    return DT_LEFT;
}

}  // namespace

void DrawImage(HDC dc, const CSkinImage& image, const Rect& box, const ImageRef& ref) {
    const Rect whole{0, 0, image.size().cx, image.size().cy};
    const Rect source = ref.source ? ref.source->Intersect(whole) : whole;
    // A given destination is relative to the box: left 5 in a box that starts at 100 becomes 105.
    const Rect dest = ref.dest ? ref.dest->Offset(box.left, box.top) : box;
    if (source.Empty() || dest.Empty()) return;
    const Rect& c = ref.corner;
    if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
        Blend(dc, dest, image.dc(), source);
        return;
    }
    const Split sx = Corners(source.Width(), c.left, c.right);
    const Split sy = Corners(source.Height(), c.top, c.bottom);
    // The destination starts from the corner sizes the source really has, so corners keep their
    // scale until the destination is too small. A source 30 wide with corners of 10 drawn 100 wide
    // puts its cuts 0, 10, 20, 30 at 0, 10, 90, 100; only the middle stretches.
    const Split dx = Corners(dest.Width(), sx.nearPart, sx.farPart);
    const Split dy = Corners(dest.Height(), sy.nearPart, sy.farPart);
    const int srcX[4] = {source.left, source.left + sx.nearPart, source.right - sx.farPart,
                         source.right};
    const int srcY[4] = {source.top, source.top + sy.nearPart, source.bottom - sy.farPart,
                         source.bottom};
    const int dstX[4] = {dest.left, dest.left + dx.nearPart, dest.right - dx.farPart, dest.right};
    const int dstY[4] = {dest.top, dest.top + dy.nearPart, dest.bottom - dy.farPart, dest.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Blend(dc, {dstX[col], dstY[row], dstX[col + 1], dstY[row + 1]}, image.dc(),
                  {srcX[col], srcY[row], srcX[col + 1], srcY[row + 1]});
        }
    }
}

void DrawTextLine(HDC target, std::u16string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty() || box.Empty()) return;
    TextLayer layer(target, box);
    if (layer.empty()) return;
    HDC dc = layer.dc();
    SelectScope font(dc, style.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(style.color));
    RECT r = ToRECT(box);
    // The length is passed because a view need not end in a null. DT_NOPREFIX keeps "&" as a plain
    // character.
    DrawTextW(dc, AsWide(text.data()), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | HorizontalFormat(style.horizontal) |
                  VerticalFormat(style.vertical));
}

// Works in two passes: the first measures each run in its own font, since alignment needs the
// total width and greatest height, and the second draws them from left to right.
void DrawTextRuns(HDC target, const std::vector<TextRun>& runs, const Rect& box,
                  const TextStyle& style, const CFontTable& fonts, int fontIndex) {
    if (runs.empty() || box.Empty()) return;
    TextLayer layer(target, box);
    if (layer.empty()) return;
    HDC dc = layer.dc();
    struct Placed {
        const TextRun* run;
        HFONT font;
        SIZE extent;
    };
    // Points into `runs` and borrows the table's fonts, so both have to outlive the drawing.
    std::vector<Placed> placed;
    int width = 0, height = 0;
    for (const TextRun& run : runs) {
        HFONT f = fonts.Get(fontIndex, run.underline);
        SelectScope select(dc, f);
        SIZE s{};
        GetTextExtentPoint32W(dc, AsWide(run.text.data()),
                              static_cast<int>(run.text.size()), &s);
        placed.push_back({&run, f, s});
        width += s.cx;
        height = std::max<int>(height, s.cy);
    }
    int x = box.left;
    // Text wider than the box starts left of it: 140 in a box of 100 begins 20 before the edge,
    // and the clip below cuts both ends.
    if (style.horizontal == HorizontalAlign::Center) x += (box.Width() - width) / 2;
    if (style.horizontal == HorizontalAlign::Right) x = box.right - width;
    int y = box.top;
    if (style.vertical == VerticalAlign::Center) y += (box.Height() - height) / 2;
    if (style.vertical == VerticalAlign::Bottom) y = box.bottom - height;

    ClipScope clip(dc, box);
    SetBkMode(dc, TRANSPARENT);
    for (const Placed& p : placed) {
        SelectScope select(dc, p.font);
        SetTextColor(dc, ToColorRef(p.run->color.value_or(style.color)));
        // Lower runs are pushed down so that the bottoms of all runs line up.
        TextOutW(dc, x, y + (height - p.extent.cy),
                 AsWide(p.run->text.data()),
                 static_cast<int>(p.run->text.size()));
        x += p.extent.cx;
    }
}

// Sets every second pixel along the four edges. Right and bottom are exclusive, hence the -1. A
// box under 3 pixels either way has no room for a frame and gets none.
void DrawFocusFrame(HDC target, const Rect& box, Color color) {
    if (box.Width() < 3 || box.Height() < 3) return;
    TextLayer layer(target, box);
    if (layer.empty()) return;
    HDC dc = layer.dc();
    const COLORREF c = ToColorRef(color);
    for (int x = box.left; x < box.right; x += 2) {
        SetPixelV(dc, x, box.top, c);
        SetPixelV(dc, x, box.bottom - 1, c);
    }
    for (int y = box.top; y < box.bottom; y += 2) {
        SetPixelV(dc, box.left, y, c);
        SetPixelV(dc, box.right - 1, y, c);
    }
}

}  // namespace zandor::ui
