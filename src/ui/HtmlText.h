// The inline tags of a showhtml text: <u>underline</u> and <c #RRGGBB>colour</c>.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Values.h"

namespace zandor::ui {

struct TextRun {
    std::u16string text;
    bool underline = false;
    std::optional<Color> color;  // none: the control's text colour
    friend bool operator==(const TextRun& a, const TextRun& b) {
        return a.text == b.text && a.underline == b.underline && a.color == b.color;
    }
};

// Runs in reading order; none for an unknown, unclosed or mismatched tag.
std::optional<std::vector<TextRun>> ParseHtmlText(std::u16string_view text);

}  // namespace zandor::ui
