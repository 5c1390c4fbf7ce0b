/*
 * Parses the text of layout attributes into numbers, rectangles, colours, alignments and image
 * references. The public parsers share a few helpers for trimming, bounded decimals, comma lists
 * and hex digits, and add their own range checks. Alignments and images are read by loops that cut
 * one word or one key='value' pair at a time off the front. Failure at any point gives nullopt,
 * never a partly filled value.
 */
#include "ui/Values.h"

#include <array>

namespace zandor::ui {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal with an optional minus sign, bounded by `limit` in magnitude.
std::optional<int64_t> ParseBounded(std::string_view text, int64_t limit) {
    text = Trim(text);
    bool negative = false;
    // Only a minus sign is taken, directly before the digits: "+5", "- 5" and a lone "-" are
    // refused.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops before it can overflow 64 bits.
        // One above the limit is let through here because a negative number may still use it.
        if (value > limit + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // The negative side reaches one further, as in int32_t: with INT32_MAX as limit, -2147483648
    // passes and 2147483648 does not. With kMaxCoordinate, -32768 passes too, so callers apply
    // their own minimum.
    if (value > limit || value < -limit - (negative ? 1 : 0)) return std::nullopt;
    return value;
}

template <size_t N>
std::optional<std::array<int, N>> ParseList(std::string_view text, int minimum) {
    std::array<int, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = text.find(',');
        const bool last = i + 1 == N;
        // A comma must follow each number but the last, which makes the count exact: for two
        // numbers, "1" fails in the first round and "1,2,3" in the second.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto number = ParseBounded(text.substr(0, comma), kMaxCoordinate);
        if (!number || *number < minimum) return std::nullopt;
        out[i] = static_cast<int>(*number);
        if (!last) text.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<uint32_t> ParseHex(std::string_view text, size_t digits) {
    text = Trim(text);
    // The digit count is exact, and callers ask for 8 at most, so the shifts below lose no bits.
    if (text.size() != digits + 1 || text.front() != '#') return std::nullopt;
    uint32_t value = 0;
    for (char c : text.substr(1)) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return value;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    const auto v = ParseBounded(text, INT32_MAX);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<Length> ParseLength(std::string_view text) {
    const auto v = ParseBounded(text, kMaxCoordinate);
    // ParseBounded accepts negative numbers, so the sign is checked here; "-0" passes as 0.
    if (!v || *v < 0) return std::nullopt;
    return Length{static_cast<int>(*v)};
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<Size> ParseSize(std::string_view text) {
    const auto v = ParseList<2>(text, 0);
    if (!v) return std::nullopt;
    return Size{(*v)[0], (*v)[1]};
}

std::optional<Rect> ParseRect(std::string_view text) {
    // The order of the edges is not checked: "10,10,0,0" parses as written.
    const auto v = ParseList<4>(text, -kMaxCoordinate);
    if (!v) return std::nullopt;
    return Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

std::optional<Color> ParseColor(std::string_view text) {
    const auto v = ParseHex(text, 8);
    if (!v) return std::nullopt;
    return Color{*v};
}

std::optional<Color> ParseTagColor(std::string_view text) {
    const auto v = ParseHex(text, 6);
    if (!v) return std::nullopt;
    // The six digits fill the low 24 bits, and the top byte makes the colour opaque: #102030
    // becomes 0xFF102030.
    return Color{0xFF000000u | *v};
}

std::optional<Align> ParseAlign(std::string_view text) {
    Align align;
    bool any = false;
    // Words may come in either order, but each axis can be set once: "vcenter left" parses, "left
    // right" fails. "center" is horizontal only.
    while (true) {
        text = Trim(text);
        if (text.empty()) break;
        size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(end);
        auto& h = align.horizontal;
        auto& v = align.vertical;
        if (word == "left" && !h)
            h = HorizontalAlign::Left;
        else if (word == "center" && !h)
            h = HorizontalAlign::Center;
        else if (word == "right" && !h)
            h = HorizontalAlign::Right;
        else if (word == "top" && !v)
            v = VerticalAlign::Top;
        else if (word == "vcenter" && !v)
            v = VerticalAlign::Center;
        else if (word == "bottom" && !v)
            v = VerticalAlign::Bottom;
        else
            return std::nullopt;
        any = true;
    }
    // Blank text is refused, so a returned Align names at least one axis.
    if (!any) return std::nullopt;
    return align;
}

std::optional<ImageRef> ParseImage(std::string_view text) {
    text = Trim(text);
    ImageRef image;
    // Without = or a quote the whole text is the entry name. Empty text gives an empty file,
    // meaning no image; a name with spaces needs the file='' form.
    if (text.find_first_of("='") == std::string_view::npos) {
        if (text.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
        image.file = std::string(text);
        return image;
    }
    bool haveFile = false;
    while (!(text = Trim(text)).empty()) {
        const size_t eq = text.find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        const std::string_view key = Trim(text.substr(0, eq));
        text = Trim(text.substr(eq + 1));
        if (text.empty() || text.front() != '\'') return std::nullopt;
        // There is no escape for a quote: the value ends at the next one, though it may contain
        // blanks and =.
        const size_t close = text.find('\'', 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view value = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
        // Pairs must be separated by a blank: file='a.png'dest='0,0,5,5' is refused.
        if (!text.empty() && !IsBlank(text.front())) return std::nullopt;
        if (key == "file") {
            // A second file is an error, whereas a repeated source, dest or corner replaces the
            // earlier one.
            if (haveFile) return std::nullopt;
            haveFile = true;
            image.file = std::string(value);
        } else if (key == "source" || key == "dest" || key == "corner") {
            const auto v = ParseList<4>(value, 0);
            if (!v) return std::nullopt;
            const Rect r{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
            if (key == "corner") {
                image.corner = r;
            } else {
                // An empty source or dest is refused; a corner of all zeros is allowed.
                if (r.Empty()) return std::nullopt;
                (key == "source" ? image.source : image.dest) = r;
            }
        }
        // Other keys belong to richer skins; they change nothing here.
    }
    // The key must be present, but its value may be empty, as in file=''.
    if (!haveFile) return std::nullopt;
    return image;
}

}  // namespace zandor::ui
