// Which installed face draws a layout's font, so that Chinese never draws as boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zandor::ui {

// `wanted` if installed, else a preferred or any installed face of `cjkFaces` (GB2312), else
// `wanted`.
std::u16string ChooseFace(std::u16string_view wanted, bool wantedInstalled,
                          const std::vector<std::u16string>& cjkFaces);

}  // namespace zandor::ui
