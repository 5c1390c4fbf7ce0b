// Resizing with a tent filter that widens when shrinking: scaled skins stay smooth.
#pragma once

#include <cstdint>

#include "ui/Geometry.h"
#include "ui/PngDecoder.h"

namespace zandor::ui {

// Far above any screen; the float pass needs 16 bytes a pixel.
constexpr uint64_t MAX_RESAMPLED_PIXELS = uint64_t{1} << 24;

// `part` of premultiplied `image` at `size`; pixels outside `part` never bleed into strip frames.
// An empty pixmap when `size` is empty or larger than MAX_RESAMPLED_PIXELS.
Pixmap Resample(const Pixmap& image, const Rect& part, Size size);

}  // namespace zandor::ui
