#include "ui/StbImage.h"

#include <climits>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "ui/StbSettings.h"
#include <stb_image.h>

namespace zandor::ui::stb {

bool PngInfo(const uint8_t* data, int size, int* width, int* height, int* channels) {
    return stbi_info_from_memory(data, size, width, height, channels) != 0;
}

void FreePixels::operator()(uint8_t* pixels) const {
    stbi_image_free(pixels);
}

Pixels LoadPngRgba(const uint8_t* data, int size, int* width, int* height) {
    int channels = 0;
    return Pixels(stbi_load_from_memory(data, size, width, height, &channels, 4));
}

bool InflateRaw(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    // This decoder refuses to decode a code with fewer than 16 bits in hand once its input is
    // used up, so a raw stream (no trailer after it, unlike in a PNG) could not end in its
    // last byte. It reads a copy followed by zero bytes; the bits it holds unused at the end
    // tell where the final block really ended. It never reads more than 4 bytes ahead, so a
    // stream that reaches the last byte of the slack has asked for bits that are not there.
    constexpr size_t kSlack = 8;
    if (inSize > INT_MAX - kSlack || outSize > INT_MAX) return false;
    std::vector<uint8_t> padded(inSize + kSlack);
    if (inSize) std::memcpy(padded.data(), in, inSize);
    stbi__zbuf z;
    z.zbuffer = padded.data();
    z.zbuffer_end = padded.data() + padded.size();
    char spare = 0;  // a place to point at when nothing may be written
    char* const start = outSize ? reinterpret_cast<char*>(out) : &spare;
    // Not expandable: one byte more than `outSize` fails the decode.
    if (!stbi__do_zlib(&z, start, static_cast<int>(outSize), 0, 0)) return false;
    const size_t loaded = static_cast<size_t>(z.zbuffer - padded.data());
    if (loaded == padded.size() || z.num_bits < 0) return false;
    const size_t usedBits = loaded * 8 - static_cast<size_t>(z.num_bits);
    if (usedBits > inSize * 8) return false;  // the final block ended in the zero slack
    return static_cast<size_t>(z.zout - start) == outSize;
}

}  // namespace zandor::ui::stb
