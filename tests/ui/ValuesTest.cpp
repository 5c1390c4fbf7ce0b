/*
 * Pins down the text forms that the layout value parsers accept and refuse. Each parser returns an
 * optional, and malformed text must give an empty one rather than a partial or clamped value. The
 * tables pair an input with its expected result, and SCOPED_TRACE names the input when a row
 * fails.
 */
#include "ui/Values.h"

#include <gtest/gtest.h>

namespace zandor::ui {
namespace {

// An empty optional means refusal. Both parsers share the syntax, but a length must also lie in 0
// to 32767, so "32768" is an integer and no length, while "2147483648" is one past the 32-bit
// limit and neither. Outer spaces are tolerated, inner ones are not.
TEST(Values, IntegersAndLengths) {
    const struct {
        const char* text;
        std::optional<int32_t> integer;
        std::optional<int> length;
    } kCases[] = {
        {"0", 0, 0},
        {"100", 100, 100},
        {" 7 ", 7, 7},
        {"-5", -5, {}},
        {"32767", 32767, 32767},
        {"32768", 32768, {}},
        {"-2147483648", INT32_MIN, {}},
        {"2147483648", {}, {}},
        {"99999999999", {}, {}},
        {"", {}, {}},
        {"-", {}, {}},
        {"1e3", {}, {}},
        {"0x10", {}, {}},
        {"+4", {}, {}},
        {"4 4", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(c.text), c.integer);
        const auto length = ParseLength(c.text);
        // Unwraps the pixel count so that a refused length compares as an empty optional.
        EXPECT_EQ(length ? std::optional<int>(length->px) : std::nullopt, c.length);
    }
}

// Rectangle edges may be negative, sizes may not. The count of numbers must match exactly, and
// 32768 is out of range here too.
TEST(Values, SizesAndRects) {
    EXPECT_EQ(ParseSize("590,467"), (Size{590, 467}));
    EXPECT_EQ(ParseSize("590, 467"), (Size{590, 467}));
    EXPECT_EQ(ParseRect("0,0,0,200"), (Rect{0, 0, 0, 200}));
    EXPECT_EQ(ParseRect("-1,-2,3,4"), (Rect{-1, -2, 3, 4}));
    for (const char* bad : {"1", "1,2,3", "1,2,3,4,5", "1,,3,4", ",1,2,3", "1,2,3,4,", "a,b,c,d",
                            "1;2;3;4", "32768,0,0,0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseRect(bad));
    }
    for (const char* bad : {"1", "1,2,3", "-1,2", "1,"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSize(bad));
    }
}

// ParseColor needs a hash and exactly eight digits, keeping even a zero alpha. ParseTagColor takes
// six and supplies the alpha, so "#95cefe" becomes 0xFF95CEFE; eight digits are refused there.
TEST(Values, ColoursAreAlphaFirstAndTagColoursOpaque) {
    EXPECT_EQ(ParseColor("#FF808080"), (Color{0xFF808080}));
    EXPECT_EQ(ParseColor("#00abcdef"), (Color{0x00ABCDEF}));
    EXPECT_EQ(ParseTagColor("#95cefe"), (Color{0xFF95CEFE}));
    for (const char* bad : {"FF808080", "#FF80808", "#FF8080800", "#GG808080", "", "#"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseColor(bad));
    }
    EXPECT_FALSE(ParseTagColor("#FF95cefe"));
}

// An axis the text leaves out stays empty inside the result, whereas an empty text, an unknown or
// capitalised word, or a repeated axis refuses the whole value. A lone "center" sets the
// horizontal axis only.
TEST(Values, AlignNamesOnlyTheAxesItMentions) {
    const struct {
        const char* text;
        std::optional<Align> want;
    } kCases[] = {
        {"left", Align{HorizontalAlign::Left, {}}},
        {"right", Align{HorizontalAlign::Right, {}}},
        {"center", Align{HorizontalAlign::Center, {}}},
        {"center vcenter", Align{HorizontalAlign::Center, VerticalAlign::Center}},
        {"vcenter", Align{{}, VerticalAlign::Center}},
        {"", {}},
        {"middle", {}},
        {"left left", {}},
        {"Center", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAlign(c.text), c.want);
    }
}

// A value is either a bare file name or a list of single-quoted attributes separated by spaces.
// Empty text is a valid, empty image, not a refusal. An attribute list needs a file and may not
// repeat it.
TEST(Values, ImageValues) {
    const struct {
        const char* text;
        std::optional<ImageRef> want;
    } kCases[] = {
        {"bk_ins_01a.png", ImageRef{"bk_ins_01a.png", {}, {}, {}}},
        {"", ImageRef{}},
        {"file='btn_close.png' source='26,0,52,26'",
         ImageRef{"btn_close.png", Rect{26, 0, 52, 26}, {}, {}}},
        {"  file='a.png'   dest='2,2,13,14' ", ImageRef{"a.png", {}, Rect{2, 2, 13, 14}, {}}},
        {"file='a.png' corner='1,1,1,1' fade='128'", ImageRef{"a.png", {}, {}, Rect{1, 1, 1, 1}}},
        {"file='a.png' source='0,0,0,0'", {}},  // an empty source draws nothing: a typo
        {"file='a.png' source='-1,0,4,4'", {}},
        {"file='a.png'file='b.png'", {}},
        {"file='a.png' file='b.png'", {}},
        {"file=\"a.png\"", {}},
        {"dest='0,0,1,1'", {}},
        {"a.png b.png", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseImage(c.text), c.want);
    }
}

}  // namespace
}  // namespace zandor::ui
