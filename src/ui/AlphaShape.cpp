/*
 * Turns an image into rectangles by reducing each row to runs of pixels at or above the alpha
 * threshold and stretching a band of equal rows downwards until a row differs.
 */
#include "ui/AlphaShape.h"

namespace zandor::ui {
namespace {

// Run ends are exclusive: alphas 0, 200, 255, 90 give the single run {1, 3}.
void RowRuns(const uint32_t* row, int width, std::vector<std::pair<int, int>>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && (row[x] >> 24) < kShapeAlphaThreshold) ++x;
        if (x == width) break;
        const int start = x;
        while (x < width && (row[x] >> 24) >= kShapeAlphaThreshold) ++x;
        runs.emplace_back(start, x);
    }
}

}  // namespace

std::vector<Rect> OpaqueRects(const uint32_t* pixels, int width, int height, int stride) {
    std::vector<Rect> out;
    std::vector<std::pair<int, int>> band, runs;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [l, r] : band) out.push_back({l, bandTop, r, bottom});
    };
    for (int y = 0; y < height; ++y) {
        RowRuns(pixels + static_cast<size_t>(y) * stride, width, runs);
        if (y > 0 && runs == band) continue;
        closeBand(y);
        band.swap(runs);
        bandTop = y;
    }
    // No differing row follows the last band, so it is closed here.
    closeBand(height);
    return out;
}

}  // namespace zandor::ui
