// Diagnostic lines for a debugger; they carry no behaviour.
#pragma once

#include <string_view>

namespace zandor {

void DebugLine(std::u16string_view text);

}  // namespace zandor
