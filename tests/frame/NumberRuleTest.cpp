/*
 * Pins the parsing of numbers from script text with a table of inputs: prefixes choose the base,
 * parsing stops at the first unit that does not fit, and text without a leading number gives 0.
 */
#include "frame/NumberRule.h"

#include <gtest/gtest.h>

#include "frame/Text.h"

namespace zandor {
namespace {

// Expected values follow the host's documented number rule, including its 32-bit wrap.
TEST(ParseInt, FollowsTheHostsNumberRule) {
    // "0778" is octal up to the 8, so 7 * 8 + 7 = 63, but "08" has no octal digit after the zero
    // and reads as decimal 8. After a minus sign only decimal is read: "-010" is -10, and "-0x10"
    // stops at the x.
    const struct {
        const char16_t* text;
        int32_t want;
    } kCases[] = {
        {u"0x1F", 31},          {u"0X1f", 31},          {u"0xfFz", 255},
        {u"0x", 0},             {u"017", 15},           {u"0778", 63},
        {u"08", 8},             {u"0", 0},              {u"-12", -12},
        {u"+5", 0},             {u" 7", 0},             {u"12abc", 12},
        {u"", 0},               {u"-", 0},              {u"-0x10", 0},
        {u"-010", -10},         {u"4294967296", 0},     {u"2147483648", INT32_MIN},
        {u"2147483647", INT32_MAX}, {u"-2147483648", INT32_MIN}, {u"4294967295", -1},
        {u"0xFFFFFFFF", -1},    {u"0x100000001", 1},    {u"\uFF11", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(ParseInt(c.text), c.want);
    }
}

}  // namespace
}  // namespace zandor
