#include "ui/PngDecoder.h"

#include <climits>
#include <cstring>
#include <vector>

#include "ui/Crc32.h"
#include "ui/StbImage.h"

namespace zandor::ui {
namespace {

bool Fail(std::string* error, const char* message) {
    if (error) *error = message;
    return false;
}

uint32_t Load32Be(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void Store32Be(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

struct ChunkWalk {
    bool fits = false;
    int colorType = -1;
    bool hasTrns = false;
    uint32_t longestTrns = 0;
    int plteCount = 0;
    size_t plteAt = 0;  // offset of the first PLTE chunk, 0 when there is none
    uint32_t plteLength = 0;
};

// Every chunk must lie inside the file: stb_image would first grow its buffer to whatever
// size a chunk claims. The walk also notes what stb_image's own header look misses.
ChunkWalk WalkChunks(const uint8_t* data, size_t size) {
    ChunkWalk walk;
    size_t at = 8;  // the signature
    while (at < size) {
        if (size - at < 12) return walk;
        const uint32_t length = Load32Be(data + at);
        if (length > size - at - 12) return walk;
        const uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) walk.colorType = data[at + 8 + 9];
        if (std::memcmp(type, "tRNS", 4) == 0) {
            walk.hasTrns = true;
            if (length > walk.longestTrns) walk.longestTrns = length;
        }
        if (std::memcmp(type, "PLTE", 4) == 0 && walk.plteCount++ == 0) {
            walk.plteAt = at;
            walk.plteLength = length;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            walk.fits = true;
            return walk;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return walk;
}

// stb_image leaves palette entries past PLTE undefined; a copy with a full 256-entry PLTE
// (the missing ones opaque black) makes every index decode to a defined colour.
std::vector<uint8_t> WithFullPalette(const uint8_t* data, size_t size, const ChunkWalk& walk) {
    const size_t dataEnd = walk.plteAt + 8 + walk.plteLength;
    const uint32_t fullLength = 256 * 3;
    std::vector<uint8_t> out(data, data + dataEnd);
    out.resize(dataEnd + (fullLength - walk.plteLength), 0);
    Store32Be(out.data() + walk.plteAt, fullLength);
    const uint32_t crc = Crc32(out.data() + walk.plteAt + 4, 4 + fullLength);
    out.resize(out.size() + 4);
    Store32Be(out.data() + out.size() - 4, crc);
    out.insert(out.end(), data + dataEnd + 4, data + size);  // the chunks after PLTE
    return out;
}

uint32_t Premultiply(const uint8_t* rgba) {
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
    const ChunkWalk walk = size >= 8 ? WalkChunks(data, size) : ChunkWalk{};
    if (!walk.fits || !stb::PngInfo(data, length, &w, &h, &channels)) {
        Fail(error, "not a PNG image");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<int64_t>(w) * h > kMaxImagePixels) {
        Fail(error, "image is larger than 4096 pixels a side or 8 megapixels");
        return std::nullopt;
    }
    std::vector<uint8_t> padded;
    if (walk.colorType == 3) {
        // The format allows one palette and no more alpha values than it has entries.
        // stb_image takes a second palette over the first entry by entry, and once padded
        // would take alpha for the padding too: neither may decode.
        if (walk.plteCount > 1 || walk.longestTrns > walk.plteLength / 3) {
            Fail(error, "damaged PNG image");
            return std::nullopt;
        }
        if (walk.plteLength % 3 == 0 && walk.plteLength < 256 * 3)
            padded = WithFullPalette(data, size, walk);
    }
    const uint8_t* input = padded.empty() ? data : padded.data();
    const int inputLength = padded.empty() ? length : static_cast<int>(padded.size());
    int dw = 0, dh = 0;
    const stb::Pixels rgba = stb::LoadPngRgba(input, inputLength, &dw, &dh);
    if (!rgba || dw != w || dh != h) {
        Fail(error, "damaged PNG image");
        return std::nullopt;
    }
    Pixmap out;
    out.width = w;
    out.height = h;
    // A tRNS colour key makes a grey or RGB image transparent too; stb_image's header look
    // stops before it.
    out.hasAlpha = channels == 2 || channels == 4 || walk.hasTrns;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = Premultiply(rgba.get() + i * 4);
    return out;
}

}  // namespace zandor::ui
