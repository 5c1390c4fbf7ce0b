// What a screen reader says where the skin only paints: the names of controls whose text is in
// their images, and the actions offered, from the open wizard's language table.
#pragma once

#include <string_view>

namespace zandor::ui {

enum class SpokenText {
    Close,
    Minimise,
    Browse,
    InstallNow,
    RunNow,
    Finish,
    Confirm,
    No,
    Cancel,
    StartUninstall,
    Comment,
    Press,
    Check,
    Uncheck,
    Jump
};

std::u16string_view Spoken(SpokenText text);

// The name of an image-only control, by its layout name; empty when the layout names none.
std::u16string_view ImageControlName(std::u16string_view control);

// How an edit is named: by the text of the label painted beside it, or by a fixed text when
// the window has no such label.
struct EditNaming {
    std::u16string_view label;
    std::u16string_view otherwise;
};
EditNaming EditNamingOf(std::u16string_view edit);

}  // namespace zandor::ui
