// Writes 8-bit RGBA PNG files for screenshots and fixture images; zlib does the deflate.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zandor::ui::test {

// Appends most significant byte first, the order PNG uses for lengths, sizes and CRCs. `shift` has
// to be signed: the loop ends when it reaches -8, which an unsigned counter never would.
inline void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends length, type, data and CRC. `type` must have at least four characters, and only the
// first four are used.
inline void PngChunk(std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the CRC below covers type and data, so an empty IEND
    // has length 0 but a CRC over four bytes.
    PutBe32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// `argb` holds straight (not premultiplied) 0xAARRGGBB pixels, top-down.
inline std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& argb, int width, int height) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(width * 4 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // The cast makes the index a size_t product. `argb` must hold width * height pixels;
            // nothing here checks it.
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            // PNG stores R, G, B, A, so alpha moves from the top byte to the end: 0x80FF0000 is
            // written as FF 00 00 80.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
            raw.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    // compressBound gives room for the worst case; compress then sets packedSize to the real
    // length, and the resize drops the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(width));
    PutBe32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", {});
    return png;
}

// `argb` is straight colour, as in EncodePng.
inline std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb) {
    return EncodePng(std::vector<uint32_t>(static_cast<size_t>(width) * height, argb), width,
                     height);
}

}  // namespace zandor::ui::test
