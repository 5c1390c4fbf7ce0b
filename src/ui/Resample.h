// Resizing with a tent filter that widens when shrinking: scaled skins stay smooth.
#pragma once

#include "ui/Geometry.h"
#include "ui/PngDecoder.h"

namespace zandor::ui {

// `part` of premultiplied `image` at `size`; pixels outside `part` never bleed into strip frames.
Pixmap Resample(const Pixmap& image, const Rect& part, Size size);

}  // namespace zandor::ui
