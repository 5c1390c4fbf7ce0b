// Multi-state images: one horizontal strip of equal frames, each as tall as the image.
#pragma once

#include "ui/Geometry.h"

namespace zandor::ui {

// Frame `index` (from 0) of a strip of `frames` equal frames; empty when it does not divide.
Rect StripFrame(Size image, int frames, int index);

enum class ButtonState { Normal, Hot, Pushed, Disabled };

// Frame of a button strip for a state: normal 0, hot 1, pushed 2, disabled 3.
int ButtonFrame(ButtonState state);
// Frame of the check-box strip: normal 0, hot and pushed 1, selected 2.
int CheckFrame(ButtonState state, bool selected);

// Where every check box draws its frame inside the control.
constexpr Rect kCheckFrameDest{2, 2, 13, 14};

}  // namespace zandor::ui
