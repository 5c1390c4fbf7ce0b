// What the layout reader makes of a layout file: typed values, not yet controls.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Values.h"

namespace zandor::ui {

enum class ElementKind {
    Window,
    Font,
    VerticalLayout,
    Container,
    Label,
    Button,
    Option,
    Edit,
    Combo,
    Progress
};

using Value =
    std::variant<std::u16string, int32_t, Length, bool, Size, Rect, Color, Align, ImageRef>;

struct Property {
    std::string name;  // the attribute as written, ASCII
    Value value;
};

struct ControlNode {
    ElementKind kind = ElementKind::Container;
    std::string element;  // the element name, for messages
    int line = 0;
    std::vector<Property> properties;  // document order
    std::vector<ControlNode> children;

    const Value* Find(std::string_view name) const {
        for (const auto& p : properties) {
            if (p.name == name) return &p.value;
        }
        return nullptr;
    }
    template <class T>
    const T* Get(std::string_view name) const {
        const Value* v = Find(name);
        return v ? std::get_if<T>(v) : nullptr;
    }
};

struct FontDesc {
    std::u16string face;
    int size = 12;  // character height in pixels
    bool bold = false;
};

struct WindowDesc {
    Size size;
    Rect caption;
    bool bktrans = false;
};

struct Layout {
    WindowDesc window;
    std::vector<FontDesc> fonts;  // numbered from 0 in document order
    ControlNode root;
};

}  // namespace zandor::ui
