#include "ui/PngDecoder.h"

#include <climits>
#include <cstring>

// stb_image's error text is a global; without it decoding shares no state between threads.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

namespace zandor::ui {
namespace {

bool Fail(std::string* error, const char* message) {
    if (error) *error = message;
    return false;
}

struct StbiPixels {
    stbi_uc* p;
    ~StbiPixels() { stbi_image_free(p); }
};

// Every chunk must lie inside the file: stb_image would first grow its buffer to whatever
// size a chunk claims.
bool ChunksFit(const uint8_t* data, size_t size) {
    size_t at = 8;  // the signature
    while (at < size) {
        if (size - at < 12) return false;
        const uint32_t length = static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 |
                                data[at + 2] << 8 | data[at + 3];
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

uint32_t Premultiply(const stbi_uc* rgba) {
    const uint32_t a = rgba[3];
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(rgba[0]) << 16 | mul(rgba[1]) << 8 | mul(rgba[2]);
}

}  // namespace

std::optional<Pixmap> DecodePng(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        Fail(error, "no image data");
        return std::nullopt;
    }
    const int length = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // The header alone first, so that a huge claimed size is refused before any allocation.
    if (size < 8 || !ChunksFit(data, size) || !stbi_info_from_memory(data, length, &w, &h, &channels)) {
        Fail(error, "not a PNG image");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<int64_t>(w) * h > kMaxImagePixels) {
        Fail(error, "image is larger than 4096 pixels a side or 8 megapixels");
        return std::nullopt;
    }
    int dw = 0, dh = 0, dc = 0;
    StbiPixels rgba{stbi_load_from_memory(data, length, &dw, &dh, &dc, 4)};
    if (!rgba.p || dw != w || dh != h) {
        Fail(error, "damaged PNG image");
        return std::nullopt;
    }
    Pixmap out;
    out.width = w;
    out.height = h;
    out.hasAlpha = channels == 2 || channels == 4;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = Premultiply(rgba.p + i * 4);
    return out;
}

}  // namespace zandor::ui
