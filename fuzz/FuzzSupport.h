// Shared by the fuzz targets: property checks that end the run, and ways to read the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// A violated property is a finding like a crash: aborting makes libFuzzer save the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "property violated: %s at %s:%d\n", #condition, __FILE__,     \
                         __LINE__);                                                            \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace zandor::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A byte is a unit; 0xFF takes the next two bytes as one unit, little-endian. ASCII
// dictionaries then work as they are, and every unit value stays reachable.
inline std::u16string UnitsFromBytes(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0xFF && i + 2 < bytes.size()) {
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 1]) |
                                           static_cast<unsigned char>(bytes[i + 2]) << 8);
            i += 2;
        } else {
            units += static_cast<char16_t>(byte);
        }
    }
    return units;
}

// Pairs of bytes, little-endian, as UTF-16 travels; an odd last byte is left out.
inline std::u16string UnitsFromPairs(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return units;
}

// Units in a heap block of exactly their size: a terminating zero, as std::u16string has one,
// would hide a read one past the end from ASan.
class ExactUnits {
public:
    explicit ExactUnits(std::u16string_view units)
        : m_units(new char16_t[units.size()]), m_size(units.size()) {
        units.copy(m_units.get(), m_size);
    }
    std::u16string_view view() const { return {m_units.get(), m_size}; }

private:
    std::unique_ptr<char16_t[]> m_units;
    size_t m_size;
};

}  // namespace zandor::fuzz
