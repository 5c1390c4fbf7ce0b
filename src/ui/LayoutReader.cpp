/*
 * Reads a layout from XML into a tree of typed values, or reports one error with its line, element
 * and attribute. The text is size-checked and parsed, then the Window, its fonts and its controls
 * are read by recursion, each attribute being converted according to the vocabulary of its
 * element. References between parts are checked last, once all fonts are known. Unknown attributes
 * are only listed as ignored, while unknown elements and bad values end the reading.
 */
#include "ui/LayoutReader.h"

#include <pugixml.hpp>

#include <algorithm>

#include "frame/Text.h"
#include "ui/HtmlText.h"
#include "ui/LayoutVocabulary.h"

namespace zandor::ui {
namespace {

// Serves a single Run: the error, the ignored list and the element count build up in its fields
// and are not reset. The reading methods return false after recording an error, and callers pass
// that straight up.
class Reader {
public:
    explicit Reader(std::string_view xml) : m_xml(xml) {}

    LayoutResult Run() {
        LayoutResult result;
        // Tested before the parser runs, so oversized input costs no parsing.
        if (m_xml.size() > kMaxLayoutBytes) {
            Fail(nullptr, {}, "the layout is larger than 1 MiB");
            result.error = m_error;
            return result;
        }
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(m_xml.data(), m_xml.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed) {
            // There is no element to name here, so the error is filled in directly from the byte
            // offset the parser stopped at.
            m_error.line = LineAt(parsed.offset);
            m_error.message = std::string("not well-formed XML: ") + parsed.description();
            result.error = m_error;
            return result;
        }
        // A layout is one Window; anything after it would otherwise be dropped unread.
        for (pugi::xml_node extra = doc.document_element().next_sibling(); extra;
             extra = extra.next_sibling()) {
            // Only elements count; other nodes after the Window are let through.
            if (extra.type() == pugi::node_element) {
                Fail(&extra, {}, "the layout must hold one Window element and nothing after it");
                result.error = m_error;
                return result;
            }
        }
        Layout layout;
        if (ReadWindow(doc.document_element(), layout)) {
            // The layout is handed over only after a complete read, so a caller gets no
            // half-filled one.
            result.layout = std::move(layout);
        }
        // After a successful read this is still the untouched default error.
        result.error = m_error;
        result.ignored = std::move(m_ignored);
        return result;
    }

private:
    int LineAt(ptrdiff_t offset) const {
        const size_t end =
            std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), m_xml.size());
        return 1 + static_cast<int>(std::count(m_xml.begin(), m_xml.begin() + end, '\n'));
    }

    // Records the first error only; later calls leave it in place. It returns false in each case
    // so that a caller can report and leave in one statement. `node` may be null when there is no
    // element to point at.
    bool Fail(const pugi::xml_node* node, std::string attribute, std::string message) {
        if (m_failed) return false;
        m_failed = true;
        if (node) {
            m_error.line = LineAt(node->offset_debug());
            m_error.element = node->name();
            const char* name = node->attribute("name").value();
            // A missing attribute reads as an empty string in pugixml, so an unnamed element is
            // shown by its tag alone.
            if (*name) m_error.element += std::string(" ") + name;
        }
        m_error.attribute = std::move(attribute);
        m_error.message = std::move(message);
        return false;
    }

    // Parses the attributes of `node` into `out` with the vocabulary of its kind.
    bool ReadAttributes(const pugi::xml_node& node, ElementKind kind, std::vector<Property>& out) {
        for (const pugi::xml_attribute& a : node.attributes()) {
            const AttributeSyntax* syntax = FindAttribute(kind, a.name());
            if (!syntax) {
                m_ignored.push_back("line " + std::to_string(LineAt(node.offset_debug())) + ": " +
                                    node.name() + ": unknown attribute " + a.name());
                // Skipping instead of failing keeps a layout with unfamiliar attributes loadable.
                continue;
            }
            auto value = ParseValue(syntax->type, a.value());
            if (!value) {
                return Fail(&node, a.name(),
                            std::string("\"") + a.value() + "\" is not " +
                                std::string(DescribeSyntax(syntax->type)));
            }
            // A repeated attribute keeps its first position but takes the last value: text="a"
            // text="b" leaves one property holding "b". Later lookups by name thus meet a single
            // entry.
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const Property& p) { return p.name == a.name(); });
            if (same != out.end()) {
                same->value = std::move(*value);
            } else {
                out.push_back({a.name(), std::move(*value)});
            }
        }
        return true;
    }

    bool ReadWindow(const pugi::xml_node& node, Layout& layout) {
        // An absent document element arrives as a null node, which is reported without a line or
        // name of its own.
        if (!node || std::string_view(node.name()) != "Window") {
            return Fail(node ? &node : nullptr, {}, "the layout must start with a Window element");
        }
        // The Window and its fonts draw on the same element count as the controls; the limit is
        // tested as each control is read.
        ++m_elements;
        std::vector<Property> props;
        if (!ReadAttributes(node, ElementKind::Window, props)) return false;
        bool haveSize = false;
        for (const auto& p : props) {
            if (p.name == "size") {
                // std::get throws if the value has another type, so this depends on the vocabulary
                // giving a Window's "size" a Size. A Font's "size" is a Length instead, which is
                // why attributes are looked up by element kind.
                layout.window.size = std::get<Size>(p.value);
                haveSize = true;
            } else if (p.name == "caption") {
                layout.window.caption = std::get<Rect>(p.value);
            } else if (p.name == "bktrans") {
                layout.window.bktrans = std::get<bool>(p.value);
            }
        }
        if (!haveSize) return Fail(&node, "size", "the window needs a size");

        bool haveRoot = false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const ElementSyntax* syntax = FindElement(child.name());
            if (syntax && syntax->kind == ElementKind::Font) {
                // Fonts may stand before or after the root control; their order among themselves
                // sets the index that controls refer to.
                if (!ReadFont(child, layout)) return false;
                continue;
            }
            if (!syntax || !syntax->holdsControls) {
                return Fail(&child, {},
                            "a Window holds Font elements and one VerticalLayout or Container");
            }
            if (haveRoot)
                return Fail(&child, {}, "a Window holds only one VerticalLayout or Container");
            haveRoot = true;
            // The root control is depth 1.
            if (!ReadControl(child, *syntax, 1, layout.root)) return false;
        }
        if (!haveRoot) return Fail(&node, {}, "the window has no VerticalLayout or Container");
        // Must wait until the loop is done, since a font may be defined after the control that
        // uses it.
        return CheckReferences(layout.root, layout);
    }

    bool ReadFont(const pugi::xml_node& node, Layout& layout) {
        ++m_elements;
        std::vector<Property> props;
        if (!ReadAttributes(node, ElementKind::Font, props)) return false;
        FontDesc font;
        for (const auto& p : props) {
            // An attribute that is absent leaves the default of FontDesc; face and size are then
            // required below.
            if (p.name == "name") font.face = std::get<std::u16string>(p.value);
            if (p.name == "size") font.size = std::get<Length>(p.value).px;
            if (p.name == "bold") font.bold = std::get<bool>(p.value);
        }
        if (font.face.empty()) return Fail(&node, "name", "a font needs a face name");
        if (font.size == 0) return Fail(&node, "size", "a font needs a size above 0");
        layout.fonts.push_back(std::move(font));
        return true;
    }

    // Fills `out` from `node` and its descendants, parents before children. The depth limit bounds
    // this recursion and also the later ones over the finished tree, such as CheckReferences.
    bool ReadControl(const pugi::xml_node& node, const ElementSyntax& syntax, int depth,
                     ControlNode& out) {
        if (depth > kMaxLayoutDepth) {
            return Fail(&node, {}, "controls nest deeper than " + std::to_string(kMaxLayoutDepth));
        }
        // Counted before the comparison, so exactly kMaxLayoutElements elements are still
        // accepted.
        if (++m_elements > kMaxLayoutElements) {
            return Fail(&node, {}, "more than " + std::to_string(kMaxLayoutElements) + " elements");
        }
        out.kind = syntax.kind;
        out.element = node.name();
        // The line is stored in the node because later checks and the builder no longer have the
        // XML to ask.
        out.line = LineAt(node.offset_debug());
        if (!ReadAttributes(node, syntax.kind, out.properties)) return false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const ElementSyntax* childSyntax = FindElement(child.name());
            // An unknown name is reported as such even inside an element that may hold no
            // children.
            if (!childSyntax) return Fail(&child, {}, "unknown element");
            if (!syntax.holdsControls)
                return Fail(&child, {},
                            std::string("a ") + node.name() + " cannot hold other elements");
            if (childSyntax->kind == ElementKind::Window ||
                childSyntax->kind == ElementKind::Font) {
                return Fail(&child, {}, "only the Window holds this element");
            }
            out.children.emplace_back();
            // The reference to the new child stays valid during the call, because the recursion
            // appends only to the child's own list and not to this one.
            if (!ReadControl(child, *childSyntax, depth + 1, out.children.back())) return false;
        }
        return true;
    }

    // Values that are well-formed alone but must agree with the rest of the layout.
    bool CheckReferences(const ControlNode& node, const Layout& layout) {
        if (const int32_t* font = node.Get<int32_t>("font")) {
            // With two fonts, 0 and 1 are accepted and 2 is refused. The negative test comes first
            // so that the cast only sees values it can represent.
            if (*font < 0 || static_cast<size_t>(*font) >= layout.fonts.size()) {
                return FailAt(node, "font",
                              "font " + std::to_string(*font) + " is not defined; the layout has " +
                                  std::to_string(layout.fonts.size()) + " Font elements");
            }
        }
        const bool* html = node.Get<bool>("showhtml");
        const std::u16string* text = node.Get<std::u16string>("text");
        // The runs are thrown away; only whether the text parses matters here. Text without
        // showhtml set to true is not examined, so it may contain any '<'.
        if (html && *html && text && !ParseHtmlText(*text)) {
            return FailAt(node, "text",
                          "\"" + ToUtf8(*text) + "\" has an unknown, unclosed or mismatched tag");
        }
        for (const auto& child : node.children) {
            if (!CheckReferences(child, layout)) return false;
        }
        return true;
    }

    // The counterpart of Fail for a finished ControlNode, using the line and name saved in it.
    // Both share m_failed, so the first error stands whichever of them reports it.
    bool FailAt(const ControlNode& node, std::string attribute, std::string message) {
        if (m_failed) return false;
        m_failed = true;
        m_error.line = node.line;
        m_error.element = node.element;
        if (const auto* name = node.Get<std::u16string>("name"))
            m_error.element += " " + ToUtf8(*name);
        m_error.attribute = std::move(attribute);
        m_error.message = std::move(message);
        return false;
    }

    std::string_view m_xml;
    LayoutError m_error;
    std::vector<std::string> m_ignored;
    // Set by Fail and FailAt; once true, m_error no longer changes through them.
    bool m_failed = false;
    int m_elements = 0;
};

}  // namespace

std::string LayoutError::Describe() const {
    std::string out = "line " + std::to_string(line) + ": ";
    if (!element.empty()) out += element + ": ";
    if (!attribute.empty()) out += "attribute " + attribute + ": ";
    return out + message;
}

LayoutResult ReadLayout(std::string_view xml) {
    // A new Reader for each call, so no error or count carries over from an earlier layout.
    return Reader(xml).Run();
}

}  // namespace zandor::ui
