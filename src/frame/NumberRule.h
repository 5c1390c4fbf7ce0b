// The host's rule for reading a number from a stack text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zandor {

// "0x"/"0X" hexadecimal, a leading "0" followed by 0-7 octal, else decimal with an optional
// "-". Stops at the first character that is not a digit of the form; no digits gives 0.
// Signed 32-bit arithmetic wrapping around; no blank skipping, "+" is not a sign.
int32_t ParseInt(std::u16string_view text);

}  // namespace zandor
