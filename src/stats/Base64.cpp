/*
 * Encodes bytes as Base64 text and decodes such text again under a size limit. Both directions
 * collect bits in an integer, 24 at a time when encoding and digit by digit when decoding. The
 * decoder settles length, padding and result size first, so a misfit or oversized text is refused
 * before memory is reserved.
 */
#include "stats/Base64.h"

namespace zandor {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsTrailingSpace(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

}  // namespace

std::string Base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; size - i >= 3; i += 3) {
        const uint32_t group = static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        out += ALPHABET[group >> 18];
        out += ALPHABET[(group >> 12) & 0x3F];
        out += ALPHABET[(group >> 6) & 0x3F];
        out += ALPHABET[group & 0x3F];
    }
    if (size - i == 1) {
        // The missing bytes count as zero bits: the single byte 4D splits into 19 and 16, which
        // gives "TQ==".
        const uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        out += ALPHABET[group >> 18];
        out += ALPHABET[(group >> 12) & 0x3F];
        out += "==";
    } else if (size - i == 2) {
        const uint32_t group = static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8;
        out += ALPHABET[group >> 18];
        out += ALPHABET[(group >> 12) & 0x3F];
        out += ALPHABET[(group >> 6) & 0x3F];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text, size_t maxSize) {
    while (!text.empty() && IsTrailingSpace(text.back())) text.remove_suffix(1);

    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Padding exists only to fill the last group of 4, so a padded text of any other length is
    // refused.
    if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
    const std::string_view digits = text.substr(0, text.size() - padding);
    // One leftover digit carries no whole byte; padding must match what the digits leave over.
    if (digits.size() % 4 == 1) return std::nullopt;
    if (padding > 0 && digits.size() % 4 != 4 - padding) return std::nullopt;

    // Two leftover digits hold one byte and three hold two: 6 digits give 3 + 1 = 4 bytes.
    const size_t decodedSize = digits.size() / 4 * 3 + (digits.size() % 4 == 0 ? 0 : digits.size() % 4 - 1);
    if (decodedSize > maxSize) return std::nullopt;

    std::string out;
    out.reserve(decodedSize);
    uint32_t group = 0;
    int bits = 0;
    for (char c : digits) {
        const int sextet = SextetOf(c);
        if (sextet < 0) return std::nullopt;
        group = (group << 6) | static_cast<uint32_t>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // For "TQ" the group is 19 * 64 + 16 = 1232 with 12 bits waiting; shifting out the 4
            // spare bits leaves 77, the byte 4D. Older bits stay in the group, and the mask
            // removes them.
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    // Empty input ends here with an empty string, which is a valid result and differs from
    // nothing.
    return out;
}

}  // namespace zandor
