/*
 * Writes the six address bytes as hexadecimal pairs joined by hyphens: 00 1A 2B 3C 4D 5E becomes
 * "00-1A-2B-3C-4D-5E".
 */
#include "stats/MacAddress.h"

namespace zandor {

std::u16string FormatMacAddress(const std::array<uint8_t, MAC_ADDRESS_SIZE>& address) {
    static constexpr char16_t DIGITS[] = u"0123456789ABCDEF";
    std::u16string text;
    for (size_t i = 0; i < address.size(); ++i) {
        if (i > 0) text += u'-';
        text += DIGITS[address[i] >> 4];
        text += DIGITS[address[i] & 0x0F];
    }
    return text;
}

}  // namespace zandor
