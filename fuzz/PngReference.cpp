// A second copy of stb_image, static to this file, configured as src/ui/PngDecoder.cpp
// configures its own: the same limits, so that both copies refuse the same files.
#include "PngReference.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

namespace zandor::fuzz {

ReferenceImage DecodeReference(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels) {
    ReferenceImage out;
    const int length = static_cast<int>(size);
    out.headerRead = stbi_info_from_memory(data, length, &out.width, &out.height, &out.channels);
    if (!out.headerRead || out.width <= 0 || out.height <= 0 || out.width > maxSide ||
        out.height > maxSide || static_cast<int64_t>(out.width) * out.height > maxPixels) {
        return out;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels && w == out.width && h == out.height) {
        out.decoded = true;
        out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    }
    stbi_image_free(pixels);
    return out;
}

}  // namespace zandor::fuzz
