// Turns a layout's control descriptions into controls, one factory per element kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/LayoutTree.h"
#include "ui/DialogBuilderCallback.h"

namespace zandor::ui {

// `refused` collects the attributes a control did not take, for the trace.
std::unique_ptr<CControl> BuildControls(const ControlNode& node, IDialogBuilderCallback* callback,
                                        std::vector<std::string>& refused);

}  // namespace zandor::ui
