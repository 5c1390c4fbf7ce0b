// stb_image called directly, with the decoder's settings, for the png target to compare with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zandor::fuzz {

struct ReferenceImage {
    bool headerRead = false;  // stbi_info accepted the file
    int width = 0, height = 0, channels = 0;
    bool decoded = false;       // stbi_load accepted it too
    std::vector<uint8_t> rgba;  // straight, not premultiplied, top-down
};

// Decodes pixels only when the header's sides are within `maxSide` and `maxPixels`, as the
// decoder does, so that a claimed 4096 x 4096 costs nothing here either.
ReferenceImage DecodeReference(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels);

}  // namespace zandor::fuzz
