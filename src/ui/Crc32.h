// CRC-32 as zip entries and PNG chunks carry it (reflected, polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zandor::ui {

uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace zandor::ui
