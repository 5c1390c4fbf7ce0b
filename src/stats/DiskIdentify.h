// The disk id from the ATA identify data of the first physical disk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zandor {

constexpr size_t IDENTIFY_DATA_SIZE = 512;

// Words 10 to 19, high byte first, a unit per byte, up to a zero byte, outer blanks (0x20) trimmed.
std::u16string DiskIdFromIdentifyData(const std::array<uint8_t, IDENTIFY_DATA_SIZE>& identify);

}  // namespace zandor
