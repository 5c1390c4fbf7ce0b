/*
 * Converts text between UTF-16 and UTF-8, formats signed integers and cuts text to the size of a
 * terminated field. Each converter decodes one code point from its input and hands it to the
 * append helper of the other encoding. Damaged input never stops a conversion: it costs a U+FFFD
 * and the scan goes on. No state is kept between calls.
 */
#include "frame/Text.h"

namespace zandor {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// `c` must be a Unicode scalar value; ToUtf8 replaces lone surrogates before calling. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // What is left after the subtraction fits 20 bits, ten for each half: U+1F600 leaves
        // 0xF600, which gives D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra step of `i` keeps the low half from being read again as a lone
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = REPLACEMENT;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Each lead byte range starts one sequence length; C0, C1 and F5..FF start none.
        size_t length = lead < 0x80                  ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5 ? 4
                                                      : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length test comes before the loop, so a sequence cut off by the end of the text is
        // refused without reading past it.
        bool ok = length != 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c < 0xE000))) {
            ok = false;
        }
        if (ok) {
            AppendUtf16(out, c);
            i += length;
        } else {
            // Only one byte is skipped, so a good character after a bad lead survives: E2 41 gives
            // U+FFFD and "A", while a cut-off E2 82 gives two U+FFFD.
            out += static_cast<char16_t>(REPLACEMENT);
            ++i;
        }
    }
    return out;
}

std::u16string ToDecimal(int32_t value) {
    // Unsigned arithmetic keeps INT32_MIN well defined.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // The largest magnitude, 2147483648, has ten digits; the sign goes straight into `out`.
    char16_t digits[12];
    size_t n = 0;
    // Digits come out lowest first and are copied back in reverse. The body runs before the test
    // so that 0 gives "0".
    do {
        digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string out;
    if (value < 0) out += u'-';
    while (n > 0) out += digits[--n];
    return out;
}

// The result is a view into `text`: it has no terminator of its own and lives only as long as the
// caller's text.
std::u16string_view CutToField(std::u16string_view text, size_t capacity) {
    if (capacity == 0) return {};
    return text.substr(0, capacity - 1);
}

}  // namespace zandor
