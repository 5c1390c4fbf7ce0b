/*
 * Builds a control tree from a tree of descriptions by recursion: make the control, apply its
 * attributes, then build and add its children. Two kinds of trouble are kept apart. A refused
 * attribute or a misplaced child is noted in `refused` and building goes on, while an element that
 * no one can make returns null and abandons the whole tree.
 */
#include "ui/LayoutBuilder.h"

#include "frame/Text.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Option.h"
#include "ui/Progress.h"
#include "ui/VerticalLayout.h"

namespace zandor::ui {
namespace {

// Gives each class a maker of the same function type, so that all fit in one table.
template <class T>
std::unique_ptr<CControl> Make() {
    return std::make_unique<T>();
}

const struct {
    ElementKind kind;
    std::unique_ptr<CControl> (*make)();
} kFactories[] = {
    {ElementKind::VerticalLayout, &Make<CVerticalLayout>},
    {ElementKind::Container, &Make<CContainer>},
    {ElementKind::Label, &Make<CLabel>},
    {ElementKind::Button, &Make<CButton>},
    {ElementKind::Option, &Make<COption>},
    {ElementKind::Edit, &Make<CEdit>},
    {ElementKind::Combo, &Make<CCombo>},
    {ElementKind::Progress, &Make<CProgress>},
};

std::unique_ptr<CControl> MakeControl(const ControlNode& node, IDialogBuilderCallback* callback) {
    if (callback) {
        // The callback is asked first, so it can replace a built-in control as well as supply new
        // ones. The unique_ptr takes ownership of what it returns.
        if (CControl* own = callback->CreateControl(FromUtf8(node.element)))
            return std::unique_ptr<CControl>(own);
    }
    for (const auto& f : kFactories) {
        if (f.kind == node.kind) return f.make();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CControl> BuildControls(const ControlNode& node, IDialogBuilderCallback* callback,
                                        std::vector<std::string>& refused) {
    std::unique_ptr<CControl> control = MakeControl(node, callback);
    if (!control) return nullptr;
    for (const Property& p : node.properties) {
        // Attributes are applied while the control has neither children nor a parent.
        if (!control->ApplyAttribute(p.name, p.value)) {
            refused.push_back("line " + std::to_string(node.line) + ": " + node.element +
                              ": attribute " + p.name + " refused");
        }
    }
    // Decided by the real type, so a control from the callback takes children only if it derives
    // from CContainer.
    auto* container = dynamic_cast<CContainer*>(control.get());
    for (const ControlNode& child : node.children) {
        // The child is built even when it cannot be added, so its own refusals are noted too; it
        // is destroyed when the loop continues.
        auto built = BuildControls(child, callback, refused);
        if (!built) return nullptr;
        if (!container) {
            refused.push_back("line " + std::to_string(child.line) + ": " + node.element +
                              " holds no controls");
            continue;
        }
        container->Add(std::move(built));
    }
    return control;
}

}  // namespace zandor::ui
