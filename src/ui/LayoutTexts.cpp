/*
 * Walks a control tree depth first and edits each node's property list in place, so that a textid
 * gives way to the text it names.
 */
#include "ui/LayoutTexts.h"

#include <algorithm>

#include "frame/Text.h"

namespace zandor::ui {

void ApplyLayoutTexts(ControlNode& node, const LanguageTable& language,
                      std::vector<std::string>& unknown) {
    auto& props = node.properties;
    auto id = std::find_if(props.begin(), props.end(), [](const Property& p) {
        return p.name == "textid";
    });
    if (id != props.end()) {
        // Copied out before the erase, which destroys the property holding it.
        const std::string name = ToUtf8(std::get<std::u16string>(id->value));
        props.erase(id);
        if (const char16_t* text = TextNamed(language, name)) {
            // This search has to follow the erase, since erasing from a vector invalidates
            // iterators at and behind the erased place.
            auto own = std::find_if(props.begin(), props.end(), [](const Property& p) {
                return p.name == "text";
            });
            if (own != props.end()) {
                own->value = std::u16string(text);
            } else {
                props.push_back({"text", std::u16string(text)});
            }
        } else {
            // The textid is already gone here, so a second pass would not report it again.
            unknown.push_back("line " + std::to_string(node.line) + ": textid " + name +
                              " is in no language table");
        }
    }
    for (ControlNode& child : node.children) ApplyLayoutTexts(child, language, unknown);
}

}  // namespace zandor::ui
