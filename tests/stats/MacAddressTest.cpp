/*
 * Checks the text form of a six-byte address against fixed strings, with zeros in the high and the
 * low half of a byte to show that both digits are kept.
 */
#include "stats/MacAddress.h"

#include <gtest/gtest.h>

#include "frame/Text.h"

namespace zandor {
namespace {

TEST(MacAddress, IsSixUpperCaseHexPairsJoinedByHyphens) {
    const struct {
        std::array<uint8_t, MAC_ADDRESS_SIZE> address;
        const char16_t* want;
    } kCases[] = {
        {{0x00, 0x1A, 0x2B, 0xFF, 0x0C, 0x9D}, u"00-1A-2B-FF-0C-9D"},
        {{0, 0, 0, 0, 0, 0}, u"00-00-00-00-00-00"},
        {{0xA0, 0x0B, 0xC0, 0x0D, 0xE0, 0x0F}, u"A0-0B-C0-0D-E0-0F"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.want));
        EXPECT_EQ(FormatMacAddress(c.address), c.want);
    }
}

}  // namespace
}  // namespace zandor
