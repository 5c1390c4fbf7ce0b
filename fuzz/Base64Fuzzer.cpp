// Base64Decode against a decoder that works a whole quad at a time, its bound, and the round
// trip through Base64Encode. The first two bytes are the bound (0xFFFF: none), the rest the text.
#include <optional>

#include "FuzzSupport.h"
#include "stats/Base64.h"
#include "stats/Bytes.h"

namespace {

using namespace zandor;

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns nothing for text that must be refused. Checks come before decoding, so the loop below
// can rely on valid digits and a size within maxSize.
std::optional<std::string> ModelDecode(std::string_view text, size_t maxSize) {
    // Only trailing whitespace is dropped; inside the text it fails the alphabet check. Text of
    // whitespace alone becomes empty and decodes to an empty string.
    const size_t end = text.find_last_not_of("\r\n \t");
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);

    const size_t firstPad = text.find('=');
    std::string_view digits = text.substr(0, firstPad);
    if (firstPad != std::string_view::npos) {
        // Padding: one or two "=" closing a quad of two or three digits.
        const size_t padding = text.size() - firstPad;
        if (text.find_first_not_of('=', firstPad) != std::string_view::npos) return std::nullopt;
        // "QQ==" passes: size 4, two digits, two pads. "QQ=" fails because its size is not a
        // multiple of four.
        if (padding > 2 || text.size() % 4 != 0 || digits.size() % 4 != 4 - padding) return std::nullopt;
    }
    // A lone last digit carries 6 bits, too few for a byte.
    if (digits.size() % 4 == 1) return std::nullopt;
    // Rounding down gives the exact output size: 2 digits make 1 byte, 3 make 2, 4 make 3.
    if (digits.size() * 3 / 4 > maxSize) return std::nullopt;
    if (digits.find_first_not_of(ALPHABET) != std::string_view::npos) return std::nullopt;

    std::string out;
    for (size_t at = 0; at < digits.size(); at += 4) {
        const std::string_view quad = digits.substr(at, 4);
        uint32_t group = 0;
        // Missing digits count as zero bits. "QQ" gives 16 << 18 | 16 << 12 = 0x410000, and one
        // byte, "A", is kept. Leftover low bits are ignored, so "QR" also gives "A".
        for (size_t i = 0; i < 4; ++i)
            group = group << 6 | (i < quad.size() ? static_cast<uint32_t>(ALPHABET.find(quad[i])) : 0);
        const char bytes[3] = {static_cast<char>(group >> 16), static_cast<char>(group >> 8), static_cast<char>(group)};
        out.append(bytes, quad.size() - 1);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t bound = static_cast<size_t>(data[0] | data[1] << 8);
    const size_t maxSize = bound == 0xFFFF ? SIZE_MAX : bound;
    const std::string_view text = fuzz::AsText(data + 2, size - 2);

    const std::optional<std::string> decoded = Base64Decode(text, maxSize);
    // Both must refuse, or both must return the same bytes.
    FUZZ_CHECK(decoded == ModelDecode(text, maxSize));
    if (decoded) FUZZ_CHECK(decoded->size() <= maxSize);

    const std::string encoded = Base64Encode(AsBytes(text), text.size());
    FUZZ_CHECK(encoded.size() == (text.size() + 2) / 3 * 4);
    // The first character outside the alphabet must be the first "="; without padding both
    // searches return npos.
    FUZZ_CHECK(encoded.find_first_not_of(ALPHABET) == encoded.find('='));
    // The bound equals the decoded size, so an exact fit must be accepted.
    FUZZ_CHECK(Base64Decode(encoded, text.size()) == std::optional<std::string>(text));
    FUZZ_CHECK(Base64Decode(encoded + "\r\n", text.size()) == std::optional<std::string>(text));
    const std::string unpadded = encoded.substr(0, encoded.find('='));
    FUZZ_CHECK(Base64Decode(unpadded, text.size()) == std::optional<std::string>(text));
    // One byte less must be refused. Empty text is skipped because 0 - 1 would wrap to the largest
    // size.
    if (!text.empty()) FUZZ_CHECK(!Base64Decode(encoded, text.size() - 1));
    return 0;
}
