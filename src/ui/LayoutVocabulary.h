// The elements and attributes a layout may use, with the value syntax of each attribute.
#pragma once

#include <optional>
#include <string_view>

#include "ui/LayoutTree.h"

namespace zandor::ui {

enum class ValueType { Text, Integer, Length, Boolean, Size, Rect, Color, Align, Image };

struct AttributeSyntax {
    std::string_view name;
    ValueType type;
};

struct ElementSyntax {
    std::string_view name;
    ElementKind kind;
    bool holdsControls;
};

const ElementSyntax* FindElement(std::string_view name);
// Null when the element kind does not know the attribute.
const AttributeSyntax* FindAttribute(ElementKind kind, std::string_view name);

std::optional<Value> ParseValue(ValueType type, std::string_view text);
// What a malformed value should have looked like, for the error message.
std::string_view DescribeSyntax(ValueType type);

// A kind's attributes are the chunks of its class and of the classes it builds on.
struct AttributeChunk {
    const AttributeSyntax* items;
    size_t count;
};
struct KindAttributes {
    const AttributeChunk* chunks;
    size_t count;
};
KindAttributes AttributesOf(ElementKind kind);

// Every attribute a kind knows, for checks that walk the whole vocabulary.
template <class Fn>
void ForEachAttribute(ElementKind kind, Fn&& fn) {
    const KindAttributes all = AttributesOf(kind);
    for (size_t c = 0; c < all.count; ++c) {
        for (size_t i = 0; i < all.chunks[c].count; ++i) fn(all.chunks[c].items[i]);
    }
}

}  // namespace zandor::ui
