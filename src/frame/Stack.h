// The host's string stack. Only frame/ touches stack_t; everything else uses these.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/PluginApi.h"
#include "frame/Wide.h"

namespace zandor {

// Bounded pop: at most capacity - 1 units plus a terminator; the entry is freed.
// False, with `out` untouched, when there is no entry or Init has not run.
bool PopStringN(wchar_t* out, int capacity);

// Pops one entry into a field of N units (cut at N - 1); empty when there is none.
template <size_t N>
std::u16string PopText() {
    static_assert(N >= 1, "a field holds at least its terminator");
    std::array<wchar_t, N> field{};
    PopStringN(field.data(), static_cast<int>(N));
    return std::u16string(FromWide(field.data()));
}

// "Integer (128)": a 128-unit pop read with the host's number rule; 0 when there is none.
int PopInteger();

// Cut at string size - 1 units. Dropped when Init has not run or the heap is exhausted.
void PushText(std::u16string_view text);
void PushInteger(int value);

}  // namespace zandor
