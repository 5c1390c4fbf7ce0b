/*
 * Pins the number and the text that the survey page hands to the uninstall script. ReasonMask
 * turns the ticks and the comment into bits, ReasonComment turns the edit's text into the comment,
 * and CutAtCharacterBoundary shortens text to a capacity. Bit 0 stands for a comment; the options
 * follow from bit 1.
 */
#include "uninstall/ReasonMask.h"

#include <gtest/gtest.h>

#include "frame/Text.h"

namespace zandor {
namespace {

using Ticks = std::array<bool, REASON_OPTION_COUNT>;

// Builds the tick array from option names, so cases don't depend on positions. A name that matches
// no option ticks nothing and raises no error.
Ticks Tick(std::initializer_list<const char16_t*> names) {
    Ticks ticks{};
    for (const char16_t* name : names) {
        for (size_t i = 0; i < REASON_OPTION_COUNT; ++i) {
            if (ReasonOptionNames()[i] == name) ticks[i] = true;
        }
    }
    return ticks;
}

// Masks and comments as the uninstall script receives them for each state of the page.
TEST(ReasonMask, EncodesTheSurveyAsTheScriptReadsIt) {
    const std::u16string placeholder(COMMENT_PLACEHOLDER);
    const struct {
        const char* what;
        Ticks ticks;
        std::optional<std::u16string> edit;
        // ckOther02 is option 9 counted from 0, so it sets bit 10: 1024, plus 1 for the comment,
        // is 1025. ckDonotUse01 and ckFuncLess01 give 2 + 64 = 66. Only the exact placeholder or
        // an empty edit counts as no comment.
        uint32_t mask;
        std::u16string comment;
    } kCases[] = {
        {"nothing ticked, placeholder untouched", Ticks{}, placeholder, 0, u""},
        {"all ten and a comment", Ticks{true, true, true, true, true, true, true, true, true, true},
         u"太慢", 2047, u"太慢"},
        {"only ckOther02 and a comment", Tick({u"ckOther02"}), u"upgrade", 1025, u"upgrade"},
        {"ckDonotUse01 and ckFuncLess01, edit emptied", Tick({u"ckDonotUse01", u"ckFuncLess01"}),
         u"", 66, u""},
        {"placeholder followed by more text", Ticks{}, placeholder + u"很好", 1,
         placeholder + u"很好"},
        {"a beginning of the placeholder", Ticks{}, placeholder.substr(0, 3), 1,
         placeholder.substr(0, 3)},
        {"no edit in the layout", Tick({u"ckDonotUse05"}), std::nullopt, 32, u""},
        {"a blank is a comment", Ticks{}, u" ", 1, u" "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReasonMask(c.ticks, c.edit), c.mask);
        EXPECT_EQ(ReasonComment(c.edit), c.comment);
    }
}

TEST(ReasonMask, BitsFollowTheLayoutOrderOfTheOptions) {
    // Bit k+1 belongs to the k-th option in the order of the reasons page.
    const char16_t* kOrder[] = {u"ckDonotUse01", u"ckDonotUse02", u"ckDonotUse03", u"ckDonotUse04",
                                u"ckDonotUse05", u"ckFuncLess01", u"ckFuncLess02", u"ckFuncLess03",
                                u"ckOther01",    u"ckOther02"};
    for (size_t i = 0; i < REASON_OPTION_COUNT; ++i) {
        SCOPED_TRACE(ToUtf8(kOrder[i]));
        // Without an edit bit 0 stays clear, so the values run from 2 for the first option to 1024
        // for the tenth.
        EXPECT_EQ(ReasonMask(Tick({kOrder[i]}), std::nullopt), 2u << i);
    }
}

TEST(ReasonMask, CutNeverSplitsASurrogatePair) {
    const std::u16string text = u"ab\U0001F600c";  // a, b, high, low, c
    const struct {
        // Counts UTF-16 units and includes one for the terminator. Capacity 4 leaves room for
        // three units, but the third is a high surrogate, so the result falls back to "ab"; 5 fits
        // the pair. Capacity 0 must give an empty string and not wrap below zero.
        size_t capacity;
        std::u16string want;
    } kCases[] = {
        {0, u""}, {1, u""}, {3, u"ab"}, {4, u"ab"}, {5, u"ab\U0001F600"}, {6, text}, {100, text},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(CutAtCharacterBoundary(text, c.capacity), c.want);
    }
}

}  // namespace
}  // namespace zandor
