#include "stats/PercentEscape.h"

#include <gtest/gtest.h>

namespace zandor {
namespace {

TEST(PercentEscape, CopiesOnlyAsciiLettersAndDigits) {
    // Hexadecimal codes from the ASCII table; bytes above 0x7F are ANSI, never letters here.
    const struct {
        std::string bytes;
        const char* want;
    } kCases[] = {
        {"azAZ09", "azAZ09"},
        {"a+b/c=", "a%2Bb%2Fc%3D"},
        {"-_.~ ", "%2D%5F%2E%7E%20"},
        {"%", "%25"},
        {std::string("\0\x7f\x80\xe9\xff", 5), "%00%7F%80%E9%FF"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(PercentEscape(c.bytes), c.want);
    }
}

}  // namespace
}  // namespace zandor
