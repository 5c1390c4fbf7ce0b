// Drawing primitives of the controls. Each takes the bare DC it draws on and frees nothing.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "ui/FontTable.h"
#include "ui/HtmlText.h"
#include "ui/ImageCache.h"
#include "ui/Values.h"

namespace zandor::ui {

inline COLORREF ToColorRef(Color c) {
    return RGB((c.argb >> 16) & 0xFF, (c.argb >> 8) & 0xFF, c.argb & 0xFF);
}

// Draws ref.source of `image` into ref.dest of `box` (each whole when absent), corners unscaled.
void DrawImage(HDC dc, const CSkinImage& image, const Rect& box, const ImageRef& ref);

struct TextStyle {
    HFONT font = nullptr;
    Color color;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Center;
};

// One line of text in `box`, cut with an ellipsis when it does not fit.
void DrawTextLine(HDC dc, std::u16string_view text, const Rect& box, const TextStyle& style);

// One line of showhtml runs, aligned as a whole; a run's own colour and underline win.
void DrawTextRuns(HDC dc, const std::vector<TextRun>& runs, const Rect& box, const TextStyle& style,
                  const CFontTable& fonts, int fontIndex);

// A thin dotted frame that shows which control has the keyboard focus.
void DrawFocusFrame(HDC dc, const Rect& box, Color color);

}  // namespace zandor::ui
