// The value syntax of layout attributes. Each parser accepts the whole text or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Geometry.h"

namespace zandor::ui {

// Coordinates beyond this are refused, so that layout sums stay far from overflow.
constexpr int kMaxCoordinate = 32767;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

// Only the parts the value names; a control keeps its own default for the others.
struct Align {
    std::optional<HorizontalAlign> horizontal;
    std::optional<VerticalAlign> vertical;
    friend bool operator==(const Align& a, const Align& b) {
        return a.horizontal == b.horizontal && a.vertical == b.vertical;
    }
};

// 0xAARRGGBB, alpha first as the layouts write it.
struct Color {
    uint32_t argb = 0xFF000000;
    friend bool operator==(Color a, Color b) { return a.argb == b.argb; }
    friend bool operator!=(Color a, Color b) { return !(a == b); }
};

// A length in pixels (width, height, font size): unlike plain integers it is never negative.
struct Length {
    int px = 0;
    friend bool operator==(Length a, Length b) { return a.px == b.px; }
};

// An entry name, or file='' source='' dest='' corner=''; an empty file means no image.
struct ImageRef {
    std::string file;
    std::optional<Rect> source;
    std::optional<Rect> dest;
    Rect corner;
    friend bool operator==(const ImageRef& a, const ImageRef& b) {
        return a.file == b.file && a.source == b.source && a.dest == b.dest && a.corner == b.corner;
    }
    friend bool operator!=(const ImageRef& a, const ImageRef& b) { return !(a == b); }
};

std::optional<int32_t> ParseInteger(std::string_view text);
std::optional<Length> ParseLength(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
std::optional<Size> ParseSize(std::string_view text);
std::optional<Rect> ParseRect(std::string_view text);
std::optional<Color> ParseColor(std::string_view text);
// The colour of a showhtml c tag: # and six hex digits, opaque.
std::optional<Color> ParseTagColor(std::string_view text);
std::optional<Align> ParseAlign(std::string_view text);
std::optional<ImageRef> ParseImage(std::string_view text);

}  // namespace zandor::ui
