// DecodePng on arbitrary bytes, against stb_image called directly (PngReference.cpp, without
// coverage: steering through a second copy of the same decoder would find nothing new). A file
// decodes exactly when its chunks all lie inside it up to IEND, stb_image reads it and its
// sides are within the limits; then every pixel is the reference's, premultiplied with
// rounding, top-down, and no colour channel exceeds alpha. hasAlpha must say what the file
// says: an alpha channel in the colour type or a tRNS chunk; without it every pixel is opaque.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "PngReference.h"
#include "ui/PngDecoder.h"

namespace {

using namespace zandor;

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Chunks {
    bool fit = false;  // every chunk up to and including IEND lies inside the file
    int colourType = -1;
    bool transparency = false;
};

// Walks the chunks after the signature as the format lays them out: length, type, data, CRC.
Chunks WalkChunks(const uint8_t* data, size_t size) {
    Chunks c;
    size_t at = 8;
    while (size >= at + 12) {
        const uint64_t length = Be32(data + at);
        if (at + 12 + length > size) return c;
        const uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13 && c.colourType < 0)
            c.colourType = data[at + 8 + 9];
        if (std::memcmp(type, "tRNS", 4) == 0) c.transparency = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            c.fit = true;
            return c;
        }
        at += 12 + length;
    }
    return c;
}

uint32_t Premultiplied(const uint8_t* rgba) {
    const double a = rgba[3];
    auto channel = [a](uint8_t c) { return static_cast<uint32_t>(std::lround(c * a / 255.0)); };
    return static_cast<uint32_t>(rgba[3]) << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 |
           channel(rgba[2]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<ui::Pixmap> image = ui::DecodePng(data, size, &error);

    const Chunks chunks = WalkChunks(data, size);
    bool expected = false;
    fuzz::ReferenceImage reference;
    if (size >= 8 && chunks.fit) {
        reference = fuzz::DecodeReference(data, size, ui::kMaxImageSide, ui::kMaxImagePixels);
        expected = reference.decoded;
    }
    FUZZ_CHECK(image.has_value() == expected);
    if (!image) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }

    const int w = image->width, h = image->height;
    FUZZ_CHECK(w >= 1 && w <= ui::kMaxImageSide && h >= 1 && h <= ui::kMaxImageSide);
    FUZZ_CHECK(static_cast<int64_t>(w) * h <= ui::kMaxImagePixels);
    FUZZ_CHECK(w == reference.width && h == reference.height);
    FUZZ_CHECK(image->pixels.size() == static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        const uint32_t p = image->pixels[i];
        const uint32_t a = p >> 24;
        FUZZ_CHECK((p >> 16 & 0xFF) <= a && (p >> 8 & 0xFF) <= a && (p & 0xFF) <= a);
        // An image said to have no alpha may be drawn without blending: it must be opaque.
        if (!image->hasAlpha) FUZZ_CHECK(a == 0xFF);
        FUZZ_CHECK(p == Premultiplied(&reference.rgba[i * 4]));
    }
    const bool alphaInFile = (chunks.colourType >= 0 && (chunks.colourType & 4)) ||
                             chunks.transparency;
    FUZZ_CHECK(image->hasAlpha == alphaInFile);
    return 0;
}
