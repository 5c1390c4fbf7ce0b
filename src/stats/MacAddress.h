// The MAC text of the statistics request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zandor {

constexpr size_t MAC_ADDRESS_SIZE = 6;

// "%02X-%02X-%02X-%02X-%02X-%02X": 17 characters.
std::u16string FormatMacAddress(const std::array<uint8_t, MAC_ADDRESS_SIZE>& address);

}  // namespace zandor
