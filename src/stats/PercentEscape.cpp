/*
 * Escapes a text byte by byte, so "a+b" becomes "a%2Bb". The reserve is a first guess, as an
 * escaped byte takes three.
 */
#include "stats/PercentEscape.h"

namespace zandor {

std::string PercentEscape(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Made unsigned first: a negative char shifted right would index in front of DIGITS.
        const auto byte = static_cast<unsigned char>(c);
        // Locale-free test: isalnum would also pass ANSI letters above 0x7F.
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace zandor
