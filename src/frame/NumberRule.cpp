/*
 * Turns text into a 32-bit number: the prefix picks base and start, then one loop gathers digits
 * until one does not fit the base.
 */
#include "frame/NumberRule.h"

namespace zandor {
namespace {

int DigitValue(char16_t c, uint32_t base) {
    int value = -1;
    if (c >= u'0' && c <= u'9') value = c - u'0';
    else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
    return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

}  // namespace

int32_t ParseInt(std::u16string_view text) {
    uint32_t base = 10;
    size_t at = 0;
    bool negative = false;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        at = 2;
    } else if (text.size() >= 2 && text[0] == u'0' && text[1] >= u'0' && text[1] <= u'7') {
        // "017" gives 15, while "08" fails this test and is read as decimal 8.
        base = 8;
        at = 1;
    } else if (!text.empty() && text[0] == u'-') {
        // A minus sign implies decimal, so "-0x10" stops at the x and gives 0.
        negative = true;
        at = 1;
    }
    // Unsigned arithmetic gives the host's wrap-around without signed overflow.
    uint32_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) break;
        // Wraps modulo 2^32: "4294967295" ends as -1.
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace zandor
