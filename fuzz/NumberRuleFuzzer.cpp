// ParseInt against a model that accumulates in 64 bits and truncates once at the end.
#include <cstring>

#include "FuzzSupport.h"
#include "frame/NumberRule.h"
#include "frame/Text.h"

namespace {

using namespace zandor;

int32_t ModelParseInt(std::u16string_view text) {
    auto unit = [&](size_t i) { return i < text.size() ? text[i] : char16_t{0}; };
    uint64_t base = 10;
    size_t at = 0;
    bool negative = false;
    if (unit(0) == u'0' && (unit(1) == u'x' || unit(1) == u'X')) {
        base = 16;
        at = 2;
    } else if (unit(0) == u'0' && unit(1) >= u'0' && unit(1) <= u'7') {
        base = 8;
        at = 1;
    } else if (unit(0) == u'-') {
        negative = true;
        at = 1;
    }
    constexpr std::u16string_view DIGITS = u"0123456789abcdef";
    const std::u16string_view digits = DIGITS.substr(0, base);
    uint64_t sum = 0;
    for (; at < text.size(); ++at) {
        char16_t c = text[at];
        if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
        const size_t digit = digits.find(c);
        if (digit == std::u16string_view::npos) break;
        sum = sum * base + digit;
    }
    // Modulo 2^64, then cut to 32 bits: the same as wrapping at 32 bits all along.
    if (negative) sum = ~sum + 1;
    return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ExactUnits units(fuzz::UnitsFromBytes(fuzz::AsText(data, size)));
    const std::u16string_view text = units.view();
    const int32_t value = ParseInt(text);
    FUZZ_CHECK(value == ModelParseInt(text));

    // "g" is a digit of no form, so nothing after it may count.
    FUZZ_CHECK(ParseInt(std::u16string(text) + u'g' + std::u16string(text)) == value);

    if (size >= sizeof(int32_t)) {
        int32_t any;
        std::memcpy(&any, data, sizeof any);
        FUZZ_CHECK(ParseInt(ToDecimal(any)) == any);
    }
    return 0;
}
