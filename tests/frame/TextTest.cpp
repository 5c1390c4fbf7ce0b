/*
 * Checks the text helpers: conversion between UTF-16 and UTF-8, decimal formatting, and the
 * debugger line built from two arguments. Conversion has to accept broken input, since it replaces
 * what it cannot read instead of failing. The expected bytes are spelled out, so an error shared
 * by both directions would still show.
 */
#include "frame/Text.h"

#include <gtest/gtest.h>

#include "frame/OutputLine.h"

namespace zandor {
namespace {

TEST(Text, Utf8RoundTripKeepsCjkAndAstralCharacters) {
    const std::u16string text = u"Zandor安装程序 \U0001F600 卸载";
    EXPECT_EQ(ToUtf8(text), "Zandor\xE5\xAE\x89\xE8\xA3\x85\xE7\xA8\x8B\xE5\xBA\x8F \xF0\x9F\x98\x80 "
                            "\xE5\x8D\xB8\xE8\xBD\xBD");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Text, InvalidSequencesBecomeReplacementCharacters) {
    // The literals are split before the b because a hex escape takes in every hex digit that
    // follows, and b is one.
    const struct {
        std::u16string utf16;
        std::string utf8;
    } kLoneSurrogates[] = {{u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"}, {u"\xDC00", "\xEF\xBF\xBD"}};
    for (const auto& c : kLoneSurrogates) EXPECT_EQ(ToUtf8(c.utf16), c.utf8);

    // One replacement character is expected for each bad byte, not one for each broken sequence:
    // the three bytes of an encoded surrogate give three.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } kBadUtf8[] = {
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xE4\xB8", u"\uFFFD\uFFFD"},           // truncated
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xFF\x8E\x91", u"\uFFFD\uFFFD\uFFFD"},        // no sequence starts with FF
        {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // nor with F5..FD
        {"\xC0\xF5\x95\xF5", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : kBadUtf8) EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
}

// INT32_MIN is the edge case, as its magnitude does not fit an int32_t.
TEST(Text, ToDecimalMatchesPrintfD) {
    const struct {
        int32_t value;
        const char16_t* want;
    } kCases[] = {{0, u"0"}, {-1, u"-1"}, {2026, u"2026"}, {INT32_MIN, u"-2147483648"},
                  {INT32_MAX, u"2147483647"}};
    for (const auto& c : kCases) EXPECT_EQ(ToDecimal(c.value), c.want);
}

// Of the 259 units that remain beside the terminator, 10 go to the prefix and 249 to the x's, so
// the line ends in x and nothing of the tail is left.
TEST(OutputLine, IsCutToAFieldOf260Units) {
    EXPECT_EQ(FormatOutputLine(u"a", u""), u"nsis path:a-");
    const std::u16string longText(300, u'x');
    const std::u16string line = FormatOutputLine(longText, u"tail");
    EXPECT_EQ(line.size(), 259u);
    EXPECT_EQ(line.substr(0, 10), u"nsis path:");
    EXPECT_EQ(line.back(), u'x');
}

}  // namespace
}  // namespace zandor
