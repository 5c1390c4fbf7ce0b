// How much of a progress bar a value fills.
#pragma once

namespace zandor::ui {

// Pixels of `length` filled by `value`, clamped to minimum..maximum; none for an empty range.
int FilledLength(int length, int minimum, int maximum, int value);

}  // namespace zandor::ui
