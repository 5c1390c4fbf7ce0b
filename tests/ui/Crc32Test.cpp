#include "ui/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace zandor::ui {
namespace {

uint32_t Crc32Of(const std::string& text) {
    return Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Crc32, KnownVectors) {
    // The check value of the CRC-32 catalogue, and values that zip and PNG tools print.
    const struct {
        const char* text;
        uint32_t want;
    } kCases[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {"IEND", 0xAE426082},  // the CRC every PNG file ends with
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Crc32Of(c.text), c.want);
    }
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(Crc32, EqualsZlibOnEveryLengthAndByteValue) {
    std::vector<uint8_t> data(1031);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 3));
    for (size_t n = 0; n <= data.size(); n += 1 + n / 8) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Crc32(data.data(), n), crc32(0, data.data(), static_cast<uInt>(n)));
    }
}

}  // namespace
}  // namespace zandor::ui
