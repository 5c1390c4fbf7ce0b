// Where a container puts its children: pure rectangle math in named passes.
#pragma once

#include <vector>

#include "ui/Geometry.h"

namespace zandor::ui {

// What a container needs to know of one child to place it.
struct BoxItem {
    bool visible = true;
    bool floating = false;
    Rect pos;  // floating: l,t from the parent's top-left; r,b give the size when no width/height
    int width = 0;  // fixed size; 0 means "take what the flow gives"
    int height = 0;
};

enum class Flow {
    Overlay,   // every child in flow fills the inner rectangle
    Vertical,  // children in flow are stacked from the top; hidden ones take no room
};

// Places a floating child relative to its parent's outer rectangle.
Rect PlaceFloating(const Rect& parent, const BoxItem& item);

// Places the children that are in flow inside `inner`; floating ones get an empty rect here.
std::vector<Rect> FlowPass(Flow flow, const Rect& inner, const std::vector<BoxItem>& items);

// Both passes: the rectangle of every child, in window coordinates.
std::vector<Rect> LayOutChildren(Flow flow, const Rect& outer, const Rect& inset,
                                 const std::vector<BoxItem>& items);

}  // namespace zandor::ui
