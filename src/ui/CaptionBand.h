// The drag band of a window: x from l to width - r, y from t to b.
#pragma once

#include "ui/Geometry.h"

namespace zandor::ui {

inline bool InCaptionBand(const Rect& caption, Size window, Point p) {
    return p.x >= caption.left && p.x < window.cx - caption.right && p.y >= caption.top &&
           p.y < caption.bottom;
}

}  // namespace zandor::ui
