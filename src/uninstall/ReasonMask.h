// The uninstall survey as the script reads it: ten reasons and a comment in one mask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandor {

constexpr size_t REASON_OPTION_COUNT = 10;
// The edit's initial text in the default language; only a text other than exactly the
// placeholder of the wizard's language counts as a comment.
constexpr std::u16string_view COMMENT_PLACEHOLDER = u"请输入您的意见或建议：";

// The reason options in bit order (bit 1 first): ckDonotUse01..05, ckFuncLess01..03,
// ckOther01..02.
const std::array<std::u16string, REASON_OPTION_COUNT>& ReasonOptionNames();

// Not empty and not exactly the placeholder; a beginning of it, or more after it, counts.
bool IsComment(std::u16string_view editText);

// Bit 0: a comment was typed; bits 1-10: the options in order. Absent controls count as
// not selected, and an absent edit as no comment.
uint32_t ReasonMask(const std::array<bool, REASON_OPTION_COUNT>& selected,
                    const std::optional<std::u16string>& editText);

// The comment to hand the script: the edit's whole text when it is a comment, else empty.
std::u16string ReasonComment(const std::optional<std::u16string>& editText);

// At most capacity - 1 units, never ending inside a surrogate pair.
std::u16string_view CutAtCharacterBoundary(std::u16string_view text, size_t capacity);

}  // namespace zandor
