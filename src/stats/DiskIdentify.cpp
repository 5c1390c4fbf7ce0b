#include "stats/DiskIdentify.h"

namespace zandor {
namespace {

constexpr size_t SERIAL_FIRST_WORD = 10;
constexpr size_t SERIAL_WORDS = 10;

}  // namespace

std::u16string DiskIdFromIdentifyData(const std::array<uint8_t, IDENTIFY_DATA_SIZE>& identify) {
    std::u16string serial;
    for (size_t word = SERIAL_FIRST_WORD; word < SERIAL_FIRST_WORD + SERIAL_WORDS; ++word) {
        serial += static_cast<char16_t>(identify[2 * word + 1]);
        serial += static_cast<char16_t>(identify[2 * word]);
    }
    // The field is a zero-terminated text: a zero byte in the serial ends it.
    const size_t end = serial.find(u'\0');
    if (end != std::u16string::npos) serial.resize(end);
    const size_t last = serial.find_last_not_of(u' ');
    if (last == std::u16string::npos) return {};
    serial.resize(last + 1);
    serial.erase(0, serial.find_first_not_of(u' '));
    return serial;
}

}  // namespace zandor
