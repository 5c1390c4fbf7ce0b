// A layout's texts in the wizard's language: each textid replaces the control's own text.
#pragma once

#include <string>
#include <vector>

#include "frame/Language.h"
#include "ui/LayoutTree.h"

namespace zandor::ui {

// Every node with a textid gets that text of `language` and loses the textid; an id the
// tables lack leaves the node's own text and is named in `unknown`.
void ApplyLayoutTexts(ControlNode& node, const LanguageTable& language,
                      std::vector<std::string>& unknown);

}  // namespace zandor::ui
