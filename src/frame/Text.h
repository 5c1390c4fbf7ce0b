// Portable UTF-16 text helpers. No platform header: this builds natively too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zandor {

// Lossless for valid UTF-16; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid UTF-8 sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Signed decimal, as the host's "%d".
std::u16string ToDecimal(int32_t value);

// First `capacity - 1` units of `text`: what a zero-terminated field of `capacity` units holds.
std::u16string_view CutToField(std::u16string_view text, size_t capacity);

}  // namespace zandor
