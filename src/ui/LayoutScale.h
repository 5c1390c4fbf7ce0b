// A layout at another pixel density: lengths, places and fonts scale; image sources do not.
#pragma once

#include "ui/LayoutTree.h"

namespace zandor::ui {

constexpr int kBaseDpi = 96;

// `value` at `dpi`, rounded to the nearest pixel, halves away from zero.
int ScaleToDpi(int value, int dpi);

// Nothing changes at 96 DPI, so that the skin stays pixel-exact there.
void ScaleLayout(Layout& layout, int dpi);

}  // namespace zandor::ui
