// The diagnostic line of OutPutMyString.
#pragma once

#include <string>
#include <string_view>

namespace zandor {

// "nsis path:A-B", cut to fit a 260-unit field.
std::u16string FormatOutputLine(std::u16string_view a, std::u16string_view b);

}  // namespace zandor
