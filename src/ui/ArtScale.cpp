/*
 * Builds the entry names of denser drawings and picks one by asking the caller's `exists` about
 * each density in ascending order, so the first hit at or above the wanted one is the nearest.
 */
#include "ui/ArtScale.h"

#include "ui/LayoutScale.h"

namespace zandor::ui {

std::string ArtEntryName(std::string_view name, int artDpi) {
    const char* suffix = artDpi == 144 ? "@1.5x" : artDpi == 192 ? "@2x" : "";
    // The suffix goes before the extension of the file name, not of a folder.
    const size_t slash = name.rfind('/');
    size_t at = name.rfind('.');
    // A dot before the last slash belongs to a folder; such a name has no extension and takes the
    // suffix at its end.
    if (at == std::string_view::npos || (slash != std::string_view::npos && at < slash))
        at = name.size();
    std::string out(name.substr(0, at));
    out += suffix;
    out += name.substr(at);
    return out;
}

ArtChoice ChooseArt(std::string_view name, int dpi,
                    const std::function<bool(const std::string&)>& exists) {
    ArtChoice below{std::string(name), kBaseDpi};
    // At 120 dpi the 144 art wins if present, else the 192; at 240 dpi `below` ends as the densest
    // found.
    for (const int artDpi : kArtDpis) {
        if (artDpi == kBaseDpi) {
            if (dpi <= kBaseDpi) return below;
            continue;
        }
        std::string entry = ArtEntryName(name, artDpi);
        if (!exists(entry)) continue;
        if (artDpi >= dpi) return {std::move(entry), artDpi};
        below = {std::move(entry), artDpi};
    }
    return below;
}

}  // namespace zandor::ui
