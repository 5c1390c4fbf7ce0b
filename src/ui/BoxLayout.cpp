/*
 * Computes child rectangles without touching any control. LayOutChildren first runs FlowPass over
 * the inset area, which leaves floating children empty, then fills those slots through
 * PlaceFloating. Results keep the order of the items, so index i in the output belongs to child i.
 */
#include "ui/BoxLayout.h"

#include <algorithm>

namespace zandor::ui {

// A fixed width or height wins over the one from pos: pos {10, 20, 110, 50} with width 60 and
// height 0 gives 60 by 30. Reversed edges give 0, not a negative size.
Rect PlaceFloating(const Rect& parent, const BoxItem& item) {
    const int width = item.width > 0 ? item.width : std::max(0, item.pos.right - item.pos.left);
    const int height = item.height > 0 ? item.height : std::max(0, item.pos.bottom - item.pos.top);
    return Rect::FromSize(parent.left + item.pos.left, parent.top + item.pos.top, width, height);
}

std::vector<Rect> FlowPass(Flow flow, const Rect& inner, const std::vector<BoxItem>& items) {
    std::vector<Rect> out(items.size());
    const int innerWidth = std::max(0, inner.Width());
    const int innerHeight = std::max(0, inner.Height());
    auto widthOf = [&](const BoxItem& item) { return item.width > 0 ? item.width : innerWidth; };

    if (flow == Flow::Overlay) {
        for (size_t i = 0; i < items.size(); ++i) {
            const BoxItem& item = items[i];
            // Visibility is not looked at here, so a hidden child gets its full rectangle too.
            if (item.floating) continue;
            out[i] = Rect::FromSize(inner.left, inner.top, widthOf(item),
                                    item.height > 0 ? item.height : innerHeight);
        }
        return out;
    }

    // Children without a fixed height share what the fixed ones leave.
    int fixedTotal = 0;
    int autoCount = 0;
    for (const BoxItem& item : items) {
        if (item.floating || !item.visible) continue;
        if (item.height > 0)
            fixedTotal += item.height;
        else
            ++autoCount;
    }
    // Fixed heights that exceed the inner height leave 0 to share, and the stack then runs past
    // the bottom.
    const int spare = std::max(0, innerHeight - fixedTotal);
    int autoLeft = autoCount;
    int spareLeft = spare;
    int y = inner.top;
    for (size_t i = 0; i < items.size(); ++i) {
        const BoxItem& item = items[i];
        if (item.floating) continue;
        if (!item.visible) {
            // A hidden child keeps its place in the stack at zero height, and y does not advance.
            out[i] = Rect::FromSize(inner.left, y, widthOf(item), 0);
            continue;
        }
        int height = item.height;
        if (height <= 0) {
            // The last automatic child takes the rounding remainder: 70 spare pixels among three
            // give 23, 23 and 24.
            height = autoLeft > 1 ? spare / autoCount : spareLeft;
            spareLeft -= height;
            --autoLeft;
        }
        out[i] = Rect::FromSize(inner.left, y, widthOf(item), height);
        y += height;
    }
    return out;
}

std::vector<Rect> LayOutChildren(Flow flow, const Rect& outer, const Rect& inset,
                                 const std::vector<BoxItem>& items) {
    std::vector<Rect> out = FlowPass(flow, outer.Deflate(inset), items);
    for (size_t i = 0; i < items.size(); ++i) {
        // Floating children are measured from the outer rectangle, so the inset does not move
        // them.
        if (items[i].floating) out[i] = PlaceFloating(outer, items[i]);
    }
    return out;
}

}  // namespace zandor::ui
