/*
 * Turns a progress value into a pixel count by 64-bit proportion, rounded down: 1 in 0..3 over 100
 * pixels gives 33.
 */
#include "ui/ProgressFill.h"

#include <algorithm>
#include <cstdint>

namespace zandor::ui {

int FilledLength(int length, int minimum, int maximum, int value) {
    if (length <= 0 || maximum <= minimum) return 0;
    const int64_t clamped = std::clamp<int64_t>(value, minimum, maximum);
    return static_cast<int>((clamped - minimum) * length / (int64_t{maximum} - minimum));
}

}  // namespace zandor::ui
