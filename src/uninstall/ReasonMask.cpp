/*
 * Turns the survey's ticks and edit text into the mask and the comment that the script receives,
 * and cuts text to a given capacity. The comment bit and the comment text rest on the same test,
 * so they agree for the same input.
 */
#include "uninstall/ReasonMask.h"

#include <algorithm>

#include "frame/Language.h"

namespace zandor {

const std::array<std::u16string, REASON_OPTION_COUNT>& ReasonOptionNames() {
    static const std::array<std::u16string, REASON_OPTION_COUNT> names = {
        u"ckDonotUse01", u"ckDonotUse02", u"ckDonotUse03", u"ckDonotUse04", u"ckDonotUse05",
        u"ckFuncLess01", u"ckFuncLess02", u"ckFuncLess03", u"ckOther01",    u"ckOther02",
    };
    return names;
}

bool IsComment(std::u16string_view editText) {
    return !editText.empty() && editText != Text(UiLanguage(), TextId::UninstallCommentHint);
}

uint32_t ReasonMask(const std::array<bool, REASON_OPTION_COUNT>& selected,
                    const std::optional<std::u16string>& editText) {
    uint32_t mask = 0;
    // Starts at 2 to leave bit 0 to the comment: the first and third options plus a comment give 2
    // + 8 + 1 = 11.
    uint32_t bit = 2;
    for (bool ticked : selected) {
        if (ticked) mask |= bit;
        bit <<= 1;
    }
    if (editText && IsComment(*editText)) mask |= 1;
    return mask;
}

std::u16string ReasonComment(const std::optional<std::u16string>& editText) {
    return editText && IsComment(*editText) ? *editText : std::u16string();
}

std::u16string_view CutAtCharacterBoundary(std::u16string_view text, size_t capacity) {
    if (capacity == 0) return {};
    // One unit is kept for the terminator: capacity 4 keeps "abc" of "abcdef".
    size_t keep = std::min(text.size(), capacity - 1);
    // A high surrogate whose partner was cut off would leave half a character.
    if (keep < text.size() && keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] < 0xDC00) {
        --keep;
    }
    return text.substr(0, keep);
}

}  // namespace zandor
