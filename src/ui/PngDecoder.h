// PNG to premultiplied 32-bit pixels, the form that alpha blending takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandor::ui {

// Skin images are a few hundred pixels; beyond this a file is broken or hostile.
constexpr int kMaxImageSide = 4096;
constexpr int64_t kMaxImagePixels = 4096 * 2048;

struct Pixmap {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;         // the file has an alpha channel (or transparency)
    std::vector<uint32_t> pixels;  // top-down rows, 0xAARRGGBB with premultiplied colour
};

// A paletted image has exactly one palette and no more alpha values (tRNS) than entries;
// an index past its palette decodes to opaque black. A colour key (tRNS) on a grey or RGB
// image sets hasAlpha, as an alpha channel does.
std::optional<Pixmap> DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr);

}  // namespace zandor::ui
