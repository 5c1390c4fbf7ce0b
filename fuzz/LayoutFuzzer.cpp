// ReadLayout on arbitrary text. Either a layout or an error that names a line, never both. A
// layout is compared with a second walk over the same document: every element of the file is
// in it (Window, each Font, each control, in order), every known attribute holds the value the
// vocabulary parses from its last occurrence, every unknown one is reported, and depth and
// element count are within the reader's limits. An error's line lies in the text and, when
// the error names an element, holds that element's start tag.
//
// 4 KiB inputs could never reach 4096 elements or test the limits near their edges, so byte
// 0x01 opens a repeated region: the next byte is its count code (n < 128: n + 1 times, else
// (n - 127) * 64 times), byte 0x02 or the end of the input closes it. Neither byte is allowed
// in XML text, so a real layout reads as itself.
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frame/Text.h"
#include "ui/HtmlText.h"
#include "ui/LayoutReader.h"
#include "ui/LayoutVocabulary.h"

namespace {

using namespace zandor;
using namespace zandor::ui;

// Large enough for 8192 small elements and deep nesting, small enough to stay fast.
constexpr size_t kMaxExpanded = 256 * 1024;

std::string Expand(std::string_view input) {
    std::string out;
    size_t i = 0;
    while (i < input.size() && out.size() < kMaxExpanded) {
        if (input[i] != '\x01' || i + 1 == input.size()) {
            out += input[i++];
            continue;
        }
        const auto code = static_cast<unsigned char>(input[i + 1]);
        const size_t times = code < 128 ? code + 1u : (code - 127u) * 64u;
        const size_t close = input.find('\x02', i + 2);
        const std::string_view region =
            input.substr(i + 2, close == std::string_view::npos ? std::string_view::npos
                                                                  : close - i - 2);
        for (size_t t = 0; t < times && out.size() < kMaxExpanded; ++t) out += region;
        i = close == std::string_view::npos ? input.size() : close + 1;
    }
    return out;
}

class Checker {
public:
    explicit Checker(const std::string& xml) : m_xml(xml) {
        m_lines = 1 + static_cast<int>(std::count(xml.begin(), xml.end(), '\n'));
    }

    int Lines() const { return m_lines; }

    int LineOf(ptrdiff_t offset) const {
        FUZZ_CHECK(offset >= 0 && static_cast<size_t>(offset) <= m_xml.size());
        return 1 + static_cast<int>(std::count(m_xml.begin(), m_xml.begin() + offset, '\n'));
    }

    // The text of line `line` (from 1).
    std::string_view Line(int line) const {
        std::string_view rest = m_xml;
        for (int i = 1; i < line; ++i) {
            const size_t end = rest.find('\n');
            if (end == std::string_view::npos) return {};
            rest.remove_prefix(end + 1);
        }
        return rest.substr(0, rest.find('\n'));
    }

    // The line of a start tag must hold it: "<" and the name, which XML keeps together.
    void CheckLineHolds(int line, std::string_view element) const {
        FUZZ_CHECK(line >= 1 && line <= m_lines);
        FUZZ_CHECK(Line(line).find("<" + std::string(element)) != std::string_view::npos);
    }

    // What ReadAttributes must make of `node`: known attributes at the place of their first
    // occurrence with the value of their last; unknown ones counted.
    std::vector<Property> ExpectedProperties(const pugi::xml_node& node, ElementKind kind) {
        std::vector<Property> out;
        for (const pugi::xml_attribute& a : node.attributes()) {
            const AttributeSyntax* syntax = FindAttribute(kind, a.name());
            if (!syntax) {
                ++m_unknown;
                continue;
            }
            std::optional<Value> value = ParseValue(syntax->type, a.value());
            FUZZ_CHECK(value.has_value());  // the reader accepted the layout
            CheckValueType(syntax->type, *value);
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const Property& p) { return p.name == a.name(); });
            if (same != out.end()) {
                same->value = std::move(*value);
            } else {
                out.push_back({a.name(), std::move(*value)});
            }
        }
        return out;
    }

    void CheckControl(const pugi::xml_node& node, const ControlNode& control, int depth,
                      const Layout& layout) {
        FUZZ_CHECK(depth <= kMaxLayoutDepth);
        ++m_controls;
        const ElementSyntax* syntax = FindElement(node.name());
        FUZZ_CHECK(syntax && syntax->kind == control.kind);
        FUZZ_CHECK(syntax->kind != ElementKind::Window && syntax->kind != ElementKind::Font);
        FUZZ_CHECK(control.element == node.name());
        FUZZ_CHECK(control.line == LineOf(node.offset_debug()));
        CheckLineHolds(control.line, control.element);
        const std::vector<Property> expected = ExpectedProperties(node, control.kind);
        FUZZ_CHECK(control.properties.size() == expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            FUZZ_CHECK(control.properties[i].name == expected[i].name);
            FUZZ_CHECK(control.properties[i].value == expected[i].value);
        }
        // Values that must agree with the rest of the layout.
        if (const int32_t* font = control.Get<int32_t>("font")) {
            FUZZ_CHECK(*font >= 0 && static_cast<size_t>(*font) < layout.fonts.size());
        }
        const bool* html = control.Get<bool>("showhtml");
        const std::u16string* text = control.Get<std::u16string>("text");
        if (html && *html && text) FUZZ_CHECK(ParseHtmlText(*text).has_value());

        size_t child = 0;
        for (const pugi::xml_node& c : node.children()) {
            if (c.type() != pugi::node_element) continue;
            FUZZ_CHECK(syntax->holdsControls);
            FUZZ_CHECK(child < control.children.size());
            CheckControl(c, control.children[child++], depth + 1, layout);
        }
        FUZZ_CHECK(child == control.children.size());
    }

    void CheckLayout(const pugi::xml_document& doc, const LayoutResult& result) {
        const Layout& layout = *result.layout;
        const pugi::xml_node window = doc.document_element();
        FUZZ_CHECK(std::string_view(window.name()) == "Window");
        const std::vector<Property> props = ExpectedProperties(window, ElementKind::Window);
        bool haveSize = false;
        for (const Property& p : props) {
            if (p.name == "size") {
                haveSize = true;
                FUZZ_CHECK(layout.window.size == std::get<Size>(p.value));
            }
            if (p.name == "caption") FUZZ_CHECK(layout.window.caption == std::get<Rect>(p.value));
            if (p.name == "bktrans") FUZZ_CHECK(layout.window.bktrans == std::get<bool>(p.value));
        }
        FUZZ_CHECK(haveSize);
        FUZZ_CHECK(layout.window.size.cx >= 0 && layout.window.size.cx <= kMaxCoordinate);
        FUZZ_CHECK(layout.window.size.cy >= 0 && layout.window.size.cy <= kMaxCoordinate);

        size_t font = 0, roots = 0;
        for (const pugi::xml_node& c : window.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::string_view(c.name()) == "Font") {
                FUZZ_CHECK(font < layout.fonts.size());
                const FontDesc& f = layout.fonts[font++];
                FontDesc want;
                for (const Property& p : ExpectedProperties(c, ElementKind::Font)) {
                    if (p.name == "name") want.face = std::get<std::u16string>(p.value);
                    if (p.name == "size") want.size = std::get<Length>(p.value).px;
                    if (p.name == "bold") want.bold = std::get<bool>(p.value);
                }
                FUZZ_CHECK(f.face == want.face && f.size == want.size && f.bold == want.bold);
                FUZZ_CHECK(!f.face.empty() && f.size > 0 && f.size <= kMaxCoordinate);
                continue;
            }
            ++roots;
            const ElementSyntax* syntax = FindElement(c.name());
            FUZZ_CHECK(syntax && syntax->holdsControls);
            CheckControl(c, layout.root, 1, layout);
        }
        FUZZ_CHECK(font == layout.fonts.size());
        FUZZ_CHECK(roots == 1);
        FUZZ_CHECK(m_unknown == result.ignored.size());

        // Every element of the document was read, so counting them all must give the reader's
        // count, and that is within its limit.
        FUZZ_CHECK(CountElements(doc) == 1 + layout.fonts.size() + m_controls);
        FUZZ_CHECK(CountElements(doc) <= static_cast<size_t>(kMaxLayoutElements));
    }

    // Without recursion: a refused layout can nest tens of thousands of elements deep.
    static size_t CountElements(const pugi::xml_document& doc) {
        size_t count = 0;
        std::vector<pugi::xml_node> stack{doc};
        while (!stack.empty()) {
            const pugi::xml_node n = stack.back();
            stack.pop_back();
            for (const pugi::xml_node& c : n.children()) {
                if (c.type() != pugi::node_element) continue;
                ++count;
                stack.push_back(c);
            }
        }
        return count;
    }

private:
    // The value's alternative must be the one its attribute's syntax produces.
    static void CheckValueType(ValueType type, const Value& value) {
        bool right = false;
        switch (type) {
            case ValueType::Text: right = std::holds_alternative<std::u16string>(value); break;
            case ValueType::Integer: right = std::holds_alternative<int32_t>(value); break;
            case ValueType::Length: right = std::holds_alternative<Length>(value); break;
            case ValueType::Boolean: right = std::holds_alternative<bool>(value); break;
            case ValueType::Size: right = std::holds_alternative<Size>(value); break;
            case ValueType::Rect: right = std::holds_alternative<Rect>(value); break;
            case ValueType::Color: right = std::holds_alternative<Color>(value); break;
            case ValueType::Align: right = std::holds_alternative<Align>(value); break;
            case ValueType::Image: right = std::holds_alternative<ImageRef>(value); break;
        }
        FUZZ_CHECK(right);
    }

    const std::string& m_xml;
    int m_lines = 1;
    size_t m_unknown = 0;
    size_t m_controls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml = Expand(fuzz::AsText(data, size));
    // An exact copy on the heap, so that a read past the text's end is seen by ASan.
    const std::unique_ptr<char[]> exact(new char[xml.size()]);
    std::copy(xml.begin(), xml.end(), exact.get());
    const LayoutResult result = ReadLayout(std::string_view(exact.get(), xml.size()));

    Checker check(xml);
    for (const std::string& note : result.ignored) FUZZ_CHECK(note.rfind("line ", 0) == 0);
    if (!result.layout) {
        const LayoutError& e = result.error;
        FUZZ_CHECK(!e.message.empty());
        FUZZ_CHECK(e.line >= 1 && e.line <= check.Lines());
        // The element is written first, its name attribute after a space.
        if (!e.element.empty())
            check.CheckLineHolds(e.line, e.element.substr(0, e.element.find(' ')));
        FUZZ_CHECK(e.Describe().rfind("line " + std::to_string(e.line) + ": ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(result.error.message.empty());
    pugi::xml_document doc;
    FUZZ_CHECK(doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
    check.CheckLayout(doc, result);
    return 0;
}
