// Base64 (RFC 4648 section 4): standard alphabet, "=" padding, no line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandor {

std::string Base64Encode(const uint8_t* data, size_t size);

// Nothing for more than maxSize bytes (known before decoding), a character outside the alphabet,
// misplaced "=" or 4n + 1 digits; trailing CR, LF, blank, tab and missing padding are accepted.
std::optional<std::string> Base64Decode(std::string_view text, size_t maxSize);

}  // namespace zandor
