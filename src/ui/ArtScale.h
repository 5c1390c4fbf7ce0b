// Which drawing of a skin image serves a pixel density: the package may hold denser art beside
// each image, "<stem>@1.5x.png" and "<stem>@2x.png".
#pragma once

#include <functional>
#include <string>
#include <string_view>


namespace zandor::ui {

// The densities art is drawn at.
constexpr int kArtDpis[] = {96, 144, 192};

// The entry of `name` drawn at `artDpi` (one of kArtDpis); a folder in the name stays in front.
std::string ArtEntryName(std::string_view name, int artDpi);

struct ArtChoice {
    std::string entry;
    int dpi = 96;
};

// The nearest art at or above `dpi` that `exists`, else the densest below it; the 1x image is
// taken for granted.
ArtChoice ChooseArt(std::string_view name, int dpi,
                    const std::function<bool(const std::string&)>& exists);

}  // namespace zandor::ui
