// stb_image, compiled once for the toolkit (PNG only, every function static to one file): the
// PNG decoder and the zip reader's inflate share that one copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zandor::ui::stb {

// Width, height and channel count from the header alone.
bool PngInfo(const uint8_t* data, int size, int* width, int* height, int* channels);

struct FreePixels {
    void operator()(uint8_t* pixels) const;
};
using Pixels = std::unique_ptr<uint8_t, FreePixels>;

// 8-bit RGBA rows, top-down; null when the file does not decode.
Pixels LoadPngRgba(const uint8_t* data, int size, int* width, int* height);

// Raw deflate (no zlib header or trailer) into exactly `outSize` bytes: true only when the
// final block ends within the `inSize` bytes and the data yields `outSize` bytes, no more and
// no fewer. Bytes after the final block are ignored, as a zip entry may carry them.
bool InflateRaw(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

}  // namespace zandor::ui::stb
