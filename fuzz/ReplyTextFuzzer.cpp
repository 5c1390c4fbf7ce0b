// ConvertReplyText against a model that looks for whole six-unit escapes.
#include "FuzzSupport.h"
#include "stats/KeyReply.h"

namespace {

using namespace zandor;

// Scans left to right, turning a backslash, u or U and four hex digits into one UTF-16 unit and
// copying the rest unchanged; the fuzz entry point requires ConvertReplyText to give the same
// text.
std::u16string ModelConvert(std::u16string_view body) {
    constexpr std::u16string_view HEX = u"0123456789abcdefABCDEF";
    std::u16string out;
    size_t at = 0;
    while (at < body.size()) {
        const std::u16string_view head = body.substr(at, 2);
        // The clamp keeps the start within the body when one unit is left, since substr throws
        // past the end.
        const std::u16string_view digits = body.substr(at + std::min<size_t>(2, body.size() - at), 4);
        if ((head == u"\\u" || head == u"\\U") && digits.size() == 4 &&
            digits.find_first_not_of(HEX) == std::u16string_view::npos) {
            uint32_t unit = 0;
            for (char16_t c : digits) {
                const size_t index = HEX.find(c);
                // Capitals sit at 16 to 21, so "A" gives 16 - 6 = 10.
                unit = unit << 4 | static_cast<uint32_t>(index < 16 ? index : index - 6);
            }
            out += static_cast<char16_t>(unit);
            at += 6;
        } else {
            // Only one unit is passed over, so an escape right after a stray backslash is still
            // found.
            out += body[at];
            ++at;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ExactUnits units(fuzz::UnitsFromBytes(fuzz::AsText(data, size)));
    const std::u16string_view body = units.view();
    const std::u16string text = ConvertReplyText(body);
    FUZZ_CHECK(text == ModelConvert(body));
    FUZZ_CHECK(text.size() <= body.size());
    if (body.find(u'\\') == std::u16string_view::npos) FUZZ_CHECK(text == body);
    return 0;
}
