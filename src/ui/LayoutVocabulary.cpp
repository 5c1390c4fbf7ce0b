/*
 * Answers from constant tables what a layout may contain: the element names, the attributes of
 * each element kind and the syntax of each value type. The lookups chain: FindElement gives a
 * kind, FindAttribute under that kind gives a value type, and ParseValue turns the text into a
 * Value by that type, while DescribeSyntax words the expected form for the same type. The tables
 * have static storage and are never modified, so the pointers handed out stay valid.
 */
#include "ui/LayoutVocabulary.h"

#include <iterator>

#include "frame/Text.h"

namespace zandor::ui {
namespace {

using T = ValueType;

const AttributeSyntax kWindow[] = {
    {"size", T::Size}, {"caption", T::Rect}, {"bktrans", T::Boolean}};
// One name may carry different types: size is a single length here but a width,height pair on
// Window, which is why attribute lookups need the element kind.
const AttributeSyntax kFont[] = {{"name", T::Text}, {"size", T::Length}, {"bold", T::Boolean}};

const AttributeSyntax kControl[] = {
    {"name", T::Text},     {"float", T::Boolean},   {"pos", T::Rect},        {"width", T::Length},
    {"height", T::Length}, {"visible", T::Boolean}, {"enabled", T::Boolean}, {"bkimage", T::Image}};
const AttributeSyntax kContainer[] = {{"inset", T::Rect}};
// "textid" names the text in the language tables that replaces "text" when the layout is built.
const AttributeSyntax kLabel[] = {{"text", T::Text},        {"textcolor", T::Color},
                                  {"font", T::Integer},     {"align", T::Align},
                                  {"textpadding", T::Rect}, {"showhtml", T::Boolean},
                                  {"textid", T::Text}};
const AttributeSyntax kButton[] = {{"normalimage", T::Image},
                                   {"hotimage", T::Image},
                                   {"pushedimage", T::Image},
                                   {"disabledimage", T::Image}};
const AttributeSyntax kOption[] = {{"selected", T::Boolean}, {"selectedimage", T::Image}};
// Combo takes neither the label nor the button chunk, so font and normalimage are listed again
// here, and text or align on a Combo is unknown.
const AttributeSyntax kCombo[] = {
    {"font", T::Integer}, {"dropboxsize", T::Size}, {"normalimage", T::Image}};
const AttributeSyntax kProgress[] = {{"hor", T::Boolean},
                                     {"min", T::Integer},
                                     {"max", T::Integer},
                                     {"value", T::Integer},
                                     {"foreimage", T::Image}};

// N is deduced from the array, so a chunk's count follows its table when entries are added. The
// chunk only points at the table, which must outlive it.
template <size_t N>
constexpr AttributeChunk Chunk(const AttributeSyntax (&items)[N]) {
    return {items, N};
}

const AttributeChunk kWindowChunks[] = {Chunk(kWindow)};
const AttributeChunk kFontChunks[] = {Chunk(kFont)};
const AttributeChunk kContainerChunks[] = {Chunk(kControl), Chunk(kContainer)};
const AttributeChunk kLabelChunks[] = {Chunk(kControl), Chunk(kLabel)};
const AttributeChunk kButtonChunks[] = {Chunk(kControl), Chunk(kLabel), Chunk(kButton)};
const AttributeChunk kOptionChunks[] = {Chunk(kControl), Chunk(kLabel), Chunk(kButton),
                                        Chunk(kOption)};
const AttributeChunk kComboChunks[] = {Chunk(kControl), Chunk(kCombo)};
const AttributeChunk kProgressChunks[] = {Chunk(kControl), Chunk(kProgress)};

// The last field is holdsControls, true only for the two layout containers.
const ElementSyntax kElements[] = {
    {"Window", ElementKind::Window, false},
    {"Font", ElementKind::Font, false},
    {"VerticalLayout", ElementKind::VerticalLayout, true},
    {"Container", ElementKind::Container, true},
    {"Label", ElementKind::Label, false},
    {"Button", ElementKind::Button, false},
    {"Option", ElementKind::Option, false},
    {"Edit", ElementKind::Edit, false},
    {"Combo", ElementKind::Combo, false},
    {"Progress", ElementKind::Progress, false},
};

struct TypeSyntax {
    ValueType type;
    std::string_view description;
    std::optional<Value> (*parse)(std::string_view);
};

// Adapts a typed parser to the one signature that the type table stores. Parse is a template
// argument, so each instantiation is a plain function whose address fits TypeSyntax::parse. V is
// itself an alternative of Value, so exactly that alternative is set.
template <class V, std::optional<V> (*Parse)(std::string_view)>
std::optional<Value> As(std::string_view text) {
    auto v = Parse(text);
    if (!v) return std::nullopt;
    return Value(std::move(*v));
}

// Text has no malformed form: the result holds a value for every input, the empty one included.
std::optional<Value> AsText(std::string_view text) {
    return Value(FromUtf8(text));
}

const TypeSyntax kTypes[] = {
    {T::Text, "text", &AsText},
    {T::Integer, "an integer", &As<int32_t, ParseInteger>},
    {T::Length, "a length in pixels from 0 to 32767", &As<Length, ParseLength>},
    {T::Boolean, "\"true\" or \"false\"", &As<bool, ParseBool>},
    {T::Size, "two integers \"width,height\"", &As<Size, ParseSize>},
    {T::Rect, "four integers \"l,t,r,b\"", &As<Rect, ParseRect>},
    {T::Color, "a colour \"#AARRGGBB\"", &As<Color, ParseColor>},
    {T::Align,
     "\"left\", \"center\", \"right\", optionally with \"top\", \"vcenter\" or \"bottom\"",
     &As<Align, ParseAlign>},
    {T::Image,
     "an entry name or file='...' with optional source='l,t,r,b', dest='l,t,r,b', "
     "corner='l,t,r,b'",
     &As<ImageRef, ParseImage>},
};

// Each ValueType has a row in kTypes; a type without one would fall back to the first row and be
// read as plain text.
const TypeSyntax& SyntaxOf(ValueType type) {
    for (const auto& t : kTypes) {
        if (t.type == type) return t;
    }
    return kTypes[0];
}

}  // namespace

KindAttributes AttributesOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Window: return {kWindowChunks, std::size(kWindowChunks)};
        case ElementKind::Font: return {kFontChunks, std::size(kFontChunks)};
        case ElementKind::VerticalLayout:
        case ElementKind::Container: return {kContainerChunks, std::size(kContainerChunks)};
        // Edit accepts exactly the attributes of Label.
        case ElementKind::Label:
        case ElementKind::Edit: return {kLabelChunks, std::size(kLabelChunks)};
        case ElementKind::Button: return {kButtonChunks, std::size(kButtonChunks)};
        case ElementKind::Option: return {kOptionChunks, std::size(kOptionChunks)};
        case ElementKind::Combo: return {kComboChunks, std::size(kComboChunks)};
        case ElementKind::Progress: return {kProgressChunks, std::size(kProgressChunks)};
    }
    // Reached only by a value outside the enum; the zero count keeps callers from touching the
    // null pointer.
    return {nullptr, 0};
}

const ElementSyntax* FindElement(std::string_view name) {
    for (const auto& e : kElements) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Searches the kind's chunks in order and returns the first match. For "selected" on an Option it
// passes the 8 control, 7 label and 4 button entries and hits the first entry of the option chunk;
// on a Button the same name gives null.
const AttributeSyntax* FindAttribute(ElementKind kind, std::string_view name) {
    const KindAttributes all = AttributesOf(kind);
    for (size_t c = 0; c < all.count; ++c) {
        for (size_t i = 0; i < all.chunks[c].count; ++i) {
            if (all.chunks[c].items[i].name == name) return &all.chunks[c].items[i];
        }
    }
    return nullptr;
}

std::optional<Value> ParseValue(ValueType type, std::string_view text) {
    return SyntaxOf(type).parse(text);
}

std::string_view DescribeSyntax(ValueType type) {
    return SyntaxOf(type).description;
}

}  // namespace zandor::ui
