// A layout at another pixel density: lengths, places and fonts scale; image sources do not.
#pragma once

#include "ui/LayoutTree.h"

namespace zandor::ui {

constexpr int kBaseDpi = 96;

// `value` at `dpi`, rounded to the nearest pixel, halves away from zero.
int ScaleToDpi(int value, int dpi);
// Each edge of `rect` so.
Rect ScaleToDpi(const Rect& rect, int dpi);

// A length laid out for `fromDpi`, at `toDpi`: what ScaleToDpi gives for the 96-DPI length
// it came from, whenever `fromDpi` is 96 or more.
int ScaleBetween(int value, int fromDpi, int toDpi);
Rect ScaleBetween(const Rect& rect, int fromDpi, int toDpi);
// The place and corners of an image; its source stays in image pixels.
void ScaleBetween(ImageRef& image, int fromDpi, int toDpi);

// Nothing changes at 96 DPI, so that the skin stays pixel-exact there.
void ScaleLayout(Layout& layout, int dpi);

}  // namespace zandor::ui
