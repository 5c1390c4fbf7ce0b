/*
 * Walks a control tree depth first, testing a node's own properties before its children, and stops
 * at the first image reference the archive lacks.
 */
#include "ui/ImageEntries.h"

#include "frame/Text.h"

namespace zandor::ui {

std::optional<LayoutError> FindMissingImage(const ControlNode& node, const ZipArchive& zip) {
    for (const Property& p : node.properties) {
        const auto* image = std::get_if<ImageRef>(&p.value);
        // Values of other types and image references with an empty file name are passed over.
        if (!image || image->file.empty() || zip.Find(image->file)) continue;
        LayoutError e;
        e.line = node.line;
        e.element = node.element;
        if (const auto* name = node.Get<std::u16string>("name")) e.element += " " + ToUtf8(*name);
        e.attribute = p.name;
        e.message = "no entry \"" + image->file + "\" in the skin package";
        return e;
    }
    for (const ControlNode& child : node.children) {
        if (auto e = FindMissingImage(child, zip)) return e;
    }
    return std::nullopt;
}

}  // namespace zandor::ui
