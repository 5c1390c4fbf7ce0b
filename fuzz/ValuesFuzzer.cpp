// The attribute value parsers of Values.h against reference parsers written here from the
// syntax alone: integers and lengths by comparing digit strings rather than accumulating,
// sizes and rects by splitting at every comma, colours digit by digit, alignment word by word.
// Image values get invariants and a round trip through their canonical form; showhtml text
// (ParseHtmlText, on the input read as UTF-16 units) a reference with a stack of open tags and
// invariants: the visible text is never longer than the input and holds no "<", and an
// accepted text closes every tag it opens. Every parser sees the whole input.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ui/HtmlText.h"
#include "ui/Values.h"

namespace {

using namespace zandor;
using namespace zandor::ui;

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Decimal with an optional "-", within [low, high]. The magnitude is compared as a string of
// digits without leading zeros, so no arithmetic can overflow on the way.
std::optional<int64_t> Decimal(std::string_view text, int64_t low, int64_t high) {
    text = Trimmed(text);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const size_t nonZero = text.find_first_not_of('0');
    const std::string_view digits = nonZero == std::string_view::npos ? "0" : text.substr(nonZero);
    if (digits.size() > 10) return std::nullopt;  // beyond any 32-bit value
    const int64_t magnitude = std::stoll(std::string(digits));
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < low || value > high) return std::nullopt;
    return value;
}

template <size_t N>
std::optional<std::array<int, N>> List(std::string_view text, int low) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const size_t count = comma == std::string_view::npos ? comma : comma - start;
        parts.push_back(text.substr(start, count));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != N) return std::nullopt;
    std::array<int, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const auto v = Decimal(parts[i], low, kMaxCoordinate);
        if (!v) return std::nullopt;
        out[i] = static_cast<int>(*v);
    }
    return out;
}

std::optional<uint32_t> Hex(std::string_view text, size_t digits) {
    text = Trimmed(text);
    if (text.size() != digits + 1 || text[0] != '#') return std::nullopt;
    static constexpr std::string_view kDigits = "0123456789abcdef";
    uint32_t value = 0;
    for (char c : text.substr(1)) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const size_t d = kDigits.find(lower);
        if (d == std::string_view::npos) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

std::optional<Align> AlignOf(std::string_view text) {
    Align out;
    int words = 0;
    size_t at = 0;
    while (true) {
        while (at < text.size() && Blank(text[at])) ++at;
        if (at == text.size()) break;
        size_t end = at;
        while (end < text.size() && !Blank(text[end])) ++end;
        const std::string_view w = text.substr(at, end - at);
        at = end;
        ++words;
        std::optional<HorizontalAlign> h;
        std::optional<VerticalAlign> v;
        if (w == "left") h = HorizontalAlign::Left;
        if (w == "center") h = HorizontalAlign::Center;
        if (w == "right") h = HorizontalAlign::Right;
        if (w == "top") v = VerticalAlign::Top;
        if (w == "vcenter") v = VerticalAlign::Center;
        if (w == "bottom") v = VerticalAlign::Bottom;
        if (!h && !v) return std::nullopt;
        if ((h && out.horizontal) || (v && out.vertical)) return std::nullopt;  // one per axis
        if (h) out.horizontal = h;
        if (v) out.vertical = v;
    }
    if (words == 0) return std::nullopt;
    return out;
}

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

bool CoordinatesIn(const Rect& r, int low, int high) {
    for (int v : {r.left, r.top, r.right, r.bottom}) {
        if (v < low || v > high) return false;
    }
    return true;
}

void CheckImage(std::string_view text) {
    const std::optional<ImageRef> image = ParseImage(text);
    const std::string_view t = Trimmed(text);
    if (t.find_first_of("='") == std::string_view::npos) {
        // A bare entry name: taken whole unless a blank inside makes it two.
        const bool bare = t.find_first_of(" \t") == std::string_view::npos;
        FUZZ_CHECK(image.has_value() == bare);
        if (image) FUZZ_CHECK(*image == (ImageRef{std::string(t), {}, {}, {}}));
        return;
    }
    if (!image) return;
    FUZZ_CHECK(image->file.find('\'') == std::string::npos);
    FUZZ_CHECK(image->file.size() < t.size());
    FUZZ_CHECK(t.find(image->file) != std::string_view::npos);
    for (const std::optional<Rect>& r : {image->source, image->dest}) {
        if (r) FUZZ_CHECK(!r->Empty() && CoordinatesIn(*r, 0, kMaxCoordinate));
    }
    FUZZ_CHECK(CoordinatesIn(image->corner, 0, kMaxCoordinate));
    // Its canonical form means the same image.
    std::string canonical = "file='" + image->file + "'";
    if (image->source) canonical += " source='" + RectText(*image->source) + "'";
    if (image->dest) canonical += " dest='" + RectText(*image->dest) + "'";
    canonical += " corner='" + RectText(image->corner) + "'";
    FUZZ_CHECK(ParseImage(canonical) == image);
}

// showhtml text: <u>, <c #RRGGBB>, their closing tags, at most 16 open at a time.
std::optional<std::vector<TextRun>> HtmlReference(std::u16string_view text) {
    struct Open {
        char16_t tag;
        std::optional<Color> color;
    };
    std::vector<Open> open;
    std::vector<TextRun> runs;
    std::u16string visible;
    auto endRun = [&] {
        if (visible.empty()) return;
        TextRun run{visible, false, std::nullopt};
        for (const Open& o : open) {
            run.underline = run.underline || o.tag == u'u';
            if (o.tag == u'c') run.color = o.color;
        }
        runs.push_back(run);
        visible.clear();
    };
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != u'<') {
            visible += text[at++];
            continue;
        }
        const size_t end = text.find(u'>', at);
        if (end == std::u16string_view::npos) return std::nullopt;
        const std::u16string_view tag = text.substr(at + 1, end - at - 1);
        at = end + 1;
        endRun();
        if (tag == u"/u" || tag == u"/c") {
            if (open.empty() || open.back().tag != tag[1]) return std::nullopt;
            open.pop_back();
        } else if (open.size() == 16) {
            return std::nullopt;
        } else if (tag == u"u") {
            open.push_back({u'u', std::nullopt});
        } else if (tag.size() > 2 && tag[0] == u'c' && tag[1] == u' ') {
            // The colour is ASCII; anything wider cannot be a hex digit.
            std::string ascii;
            for (char16_t u : tag.substr(2)) ascii += u < 0x80 ? static_cast<char>(u) : '\x80';
            const auto rgb = Hex(ascii, 6);
            if (!rgb) return std::nullopt;
            open.push_back({u'c', Color{0xFF000000u | *rgb}});
        } else {
            return std::nullopt;
        }
    }
    if (!open.empty()) return std::nullopt;
    endRun();
    return runs;
}

void CheckHtml(std::u16string_view text) {
    const auto runs = ParseHtmlText(text);
    FUZZ_CHECK(runs == HtmlReference(text));
    if (!runs) return;
    size_t visible = 0;
    for (const TextRun& r : *runs) {
        FUZZ_CHECK(!r.text.empty());
        FUZZ_CHECK(r.text.find(u'<') == std::u16string::npos);
        visible += r.text.size();
    }
    FUZZ_CHECK(visible <= text.size());
    // Balanced: as many closing tags as opening ones.
    size_t opening = 0, closing = 0;
    for (size_t at = text.find(u'<'); at != std::u16string_view::npos;
         at = text.find(u'<', at + 1)) {
        (at + 1 < text.size() && text[at + 1] == u'/' ? closing : opening) += 1;
    }
    FUZZ_CHECK(opening == closing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);

    const auto integer = Decimal(text, INT32_MIN, INT32_MAX);
    FUZZ_CHECK(ParseInteger(text) ==
               (integer ? std::optional<int32_t>(static_cast<int32_t>(*integer)) : std::nullopt));
    const auto length = ParseLength(text);
    const auto lengthWant = Decimal(text, 0, kMaxCoordinate);
    FUZZ_CHECK(length.has_value() == lengthWant.has_value());
    if (length) FUZZ_CHECK(length->px == *lengthWant);

    const std::string_view word = Trimmed(text);
    const auto boolean = ParseBool(text);
    FUZZ_CHECK(boolean.has_value() == (word == "true" || word == "false"));
    if (boolean) FUZZ_CHECK(*boolean == (word == "true"));

    const auto size2 = List<2>(text, 0);
    FUZZ_CHECK(ParseSize(text) ==
               (size2 ? std::optional<Size>(Size{(*size2)[0], (*size2)[1]}) : std::nullopt));
    const auto rect4 = List<4>(text, -kMaxCoordinate);
    std::optional<Rect> rect;
    if (rect4) rect = Rect{(*rect4)[0], (*rect4)[1], (*rect4)[2], (*rect4)[3]};
    FUZZ_CHECK(ParseRect(text) == rect);

    const auto argb = Hex(text, 8);
    FUZZ_CHECK(ParseColor(text) == (argb ? std::optional<Color>(Color{*argb}) : std::nullopt));
    const auto rgb = Hex(text, 6);
    FUZZ_CHECK(ParseTagColor(text) ==
               (rgb ? std::optional<Color>(Color{0xFF000000u | *rgb}) : std::nullopt));

    FUZZ_CHECK(ParseAlign(text) == AlignOf(text));
    CheckImage(text);

    const std::u16string units = fuzz::UnitsFromBytes(text);
    const fuzz::ExactUnits exact(units);
    CheckHtml(exact.view());
    return 0;
}
