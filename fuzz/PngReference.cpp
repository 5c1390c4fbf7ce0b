// A second copy of stb_image, static to this file, compiled with the decoder's settings
// (ui/StbSettings.h), so that both copies refuse the same files.
//
// Paletted images follow the decoder's rules without its method: the index plane comes from
// decoding the file relabelled as grey (same depth, the palette's tRNS hidden), and the colours
// from this file's own reading of PLTE and tRNS, with an index past the palette opaque black.
#include "PngReference.h"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include "ui/StbSettings.h"
#include <stb_image.h>

namespace zandor::fuzz {
namespace {

struct Decoded {
    stbi_uc* p = nullptr;
    int w = 0, h = 0;
    Decoded(const uint8_t* data, size_t size) {
        int channels = 0;
        p = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    }
    ~Decoded() { stbi_image_free(p); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
};

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Palette {
    int colourType = -1, depth = 0;
    int plteChunks = 0;
    size_t entries = 0;
    uint8_t rgba[256 * 4] = {};
    bool trnsTooLong = false;
};

// Reads PLTE and tRNS as the format defines them, and in `grey` turns the file into a grey
// image of the same depth whose samples are the indexes. Only called on files stb_image
// decoded, so there is one 13-byte IHDR (not always first: an iPhone CgBI chunk may lead).
Palette ReadPalette(const uint8_t* data, size_t size, std::vector<uint8_t>& grey) {
    Palette palette;
    grey.assign(data, data + size);
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = Be32(data + at);
        if (length > size - at - 12) break;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            palette.depth = body[8];
            palette.colourType = body[9];
            grey[at + 8 + 9] = 0;  // colour type: grey
        }
        if (std::memcmp(type, "PLTE", 4) == 0) {
            ++palette.plteChunks;
            palette.entries = length / 3;
            for (size_t i = 0; i < palette.entries; ++i) {
                std::memcpy(&palette.rgba[i * 4], body + i * 3, 3);
                palette.rgba[i * 4 + 3] = 255;
            }
        }
        if (std::memcmp(type, "tRNS", 4) == 0) {
            if (length > palette.entries) palette.trnsTooLong = true;
            for (size_t i = 0; i < length && i < 256; ++i) palette.rgba[i * 4 + 3] = body[i];
            grey[at + 4] = 'x';  // an ancillary chunk stb_image does not know: skipped
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + static_cast<size_t>(length);
    }
    return palette;
}

// Undoes stb_image's scaling of grey samples below 8 bits to 0..255.
int IndexScale(int depth) {
    switch (depth) {
    case 1: return 0xFF;
    case 2: return 0x55;
    case 4: return 0x11;
    default: return 1;
    }
}

}  // namespace

ReferenceImage DecodeReference(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels) {
    ReferenceImage out;
    const int length = static_cast<int>(size);
    out.headerRead = stbi_info_from_memory(data, length, &out.width, &out.height, &out.channels);
    if (!out.headerRead || out.width <= 0 || out.height <= 0 || out.width > maxSide ||
        out.height > maxSide || static_cast<int64_t>(out.width) * out.height > maxPixels) {
        return out;
    }
    // Whether stb_image takes the file does not depend on the palette's contents.
    const Decoded original(data, size);
    if (!original.p || original.w != out.width || original.h != out.height) return out;
    const size_t pixels = static_cast<size_t>(out.width) * out.height;
    std::vector<uint8_t> grey;
    const Palette palette = ReadPalette(data, size, grey);
    if (palette.colourType != 3) {
        out.decoded = true;
        out.rgba.assign(original.p, original.p + pixels * 4);
        return out;
    }
    if (palette.plteChunks != 1 || palette.trnsTooLong) return out;
    const Decoded indexes(grey.data(), grey.size());
    if (!indexes.p || indexes.w != out.width || indexes.h != out.height) return out;
    const int scale = IndexScale(palette.depth);
    static const uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
    out.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const size_t index = indexes.p[i * 4] / scale;
        const uint8_t* colour = index < palette.entries ? &palette.rgba[index * 4] : kOpaqueBlack;
        std::memcpy(&out.rgba[i * 4], colour, 4);
    }
    out.decoded = true;
    return out;
}

}  // namespace zandor::fuzz
