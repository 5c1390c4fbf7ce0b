// The shape of a transparent window: the rectangles where its painted pixels are opaque.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Geometry.h"

namespace zandor::ui {

// Alpha from which a pixel belongs to the shape: a hard edge through anti-aliased borders.
constexpr uint8_t kShapeAlphaThreshold = 128;

// Opaque row runs of a top-down image; equal rows merge, so a plain page is one rectangle.
std::vector<Rect> OpaqueRects(const uint32_t* pixels, int width, int height, int stride);

}  // namespace zandor::ui
