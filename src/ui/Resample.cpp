/*
 * Resizes part of a pixmap in two passes, one per axis. Taps works out beforehand which source
 * pixels feed each output column and row, and with what weight. Resample then mixes columns into a
 * float buffer and rows of that buffer into packed 32-bit pixels. PixelCount must accept both
 * buffer sizes before either is allocated; a refusal gives an empty pixmap.
 */
#include "ui/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace zandor::ui {
namespace {

struct Tap {
    int index;
    float weight;
};

// For each output position along one axis, the source positions and weights.
std::vector<std::vector<Tap>> Taps(int from, int to, int offset) {
    std::vector<std::vector<Tap>> out(static_cast<size_t>(to));
    const float scale = static_cast<float>(to) / static_cast<float>(from);
    // Shrinking widens the tent so that no source pixel is skipped: 100 to 25 gives radius 4.
    // Enlarging keeps radius 1, which is linear interpolation.
    const float radius = scale < 1 ? 1 / scale : 1;
    for (int o = 0; o < to; ++o) {
        // Pixel centres are matched, not corners: for 4 to 2, output 0 lands at 0.5, midway
        // between source pixels 0 and 1.
        const float center = (static_cast<float>(o) + 0.5f) / scale - 0.5f;
        const int first = static_cast<int>(std::floor(center - radius));
        const int last = static_cast<int>(std::ceil(center + radius));
        float total = 0;
        for (int i = first; i <= last; ++i) {
            const float w = 1 - std::abs(static_cast<float>(i) - center) / radius;
            if (w <= 0) continue;
            // Positions past an edge repeat the edge pixel of the part, so one index may occur in
            // several taps.
            const int clamped = std::clamp(i, 0, from - 1);
            out[o].push_back({offset + clamped, w});
            total += w;
        }
        // Weights must sum to 1, or flat areas would change brightness.
        for (Tap& t : out[o]) t.weight /= total;
    }
    return out;
}

// Pixels of a w x h buffer, none when it would pass MAX_RESAMPLED_PIXELS: on the 32-bit target
// the plain product wraps (108322 x 39650 gives 4) and the passes would write past the buffer.
std::optional<size_t> PixelCount(int w, int h) {
    // Tested before the casts, which would turn a negative size into a huge unsigned one.
    if (w <= 0 || h <= 0) return std::nullopt;
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    if (pixels > MAX_RESAMPLED_PIXELS) return std::nullopt;
    return static_cast<size_t>(pixels);
}

}  // namespace

Pixmap Resample(const Pixmap& image, const Rect& part, Size size) {
    Pixmap out;
    const Rect src = part.Intersect({0, 0, image.width, image.height});
    if (src.Empty()) return out;
    const auto outPixels = PixelCount(size.cx, size.cy);
    // The middle buffer has the output's width but the source's height, so it can be too large
    // when the output is not: 1000 wide from 20000 rows is 20 million pixels.
    const auto widePixels = PixelCount(size.cx, src.Height());
    if (!outPixels || !widePixels) return out;
    out.width = size.cx;
    out.height = size.cy;
    out.hasAlpha = image.hasAlpha;
    const auto columns = Taps(src.Width(), size.cx, src.left);
    const auto rows = Taps(src.Height(), size.cy, src.top);

    // Horizontal pass into floating channels, then vertical into pixels.
    std::vector<float> wide(*widePixels * 4);
    for (int y = 0; y < src.Height(); ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(src.top + y) * image.width;
        for (int x = 0; x < size.cx; ++x) {
            float* acc = &wide[(static_cast<size_t>(y) * size.cx + x) * 4];
            for (const Tap& t : columns[x]) {
                const uint32_t p = row[t.index];
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.weight * static_cast<float>((p >> (8 * c)) & 0xFF);
            }
        }
    }
    out.pixels.resize(*outPixels);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            float acc[4] = {};
            for (const Tap& t : rows[y]) {
                // Row taps hold image coordinates, while the buffer starts at the part's top row.
                const float* p = &wide[(static_cast<size_t>(t.index - src.top) * size.cx + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += t.weight * p[c];
            }
            // Colour never exceeds alpha in premultiplied pixels, rounding included.
            const long alpha = std::clamp(std::lround(acc[3]), 0L, 255L);
            uint32_t pixel = static_cast<uint32_t>(alpha) << 24;
            for (int c = 0; c < 3; ++c) {
                pixel |= static_cast<uint32_t>(std::clamp(std::lround(acc[c]), 0L, alpha))
                         << (8 * c);
            }
            out.pixels[static_cast<size_t>(y) * size.cx + x] = pixel;
        }
    }
    return out;
}

}  // namespace zandor::ui
