// What happens when a window's skin cannot be loaded: an error box, then the process ends.
#pragma once

#include <string_view>

namespace zandor::ui {

// Traces `why`, shows the error box of the wizard's language ("加载资源文件失败", "Duilib")
// and exits with code 1.
[[noreturn]] void ReportLoadFailure(std::string_view why);

}  // namespace zandor::ui
