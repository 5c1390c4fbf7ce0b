/*
 * Adds a selected state and a picture for it to the button. Activation and attributes both end in
 * SetSelected, which repaints on a real change, while only activation notifies the window.
 */
#include "ui/Option.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ControlHost.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"selected", &ApplyWith<&COption::SetSelected>},
    {"selectedimage", &ApplyWith<&COption::SetSelectedImage>},
};

constexpr Color kFocusFrame{0xFFFFFFFF};

}  // namespace

bool COption::ApplyAttribute(std::string_view name, const Value& value) {
    // Own attributes come first; whatever the table lacks goes to the button.
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CButton::ApplyAttribute(name, value);
}

void COption::SetSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    Invalidate();
}

void COption::SetSelectedImage(ImageRef image) {
    if (image == m_selectedImage) return;
    m_selectedImage = std::move(image);
    // While unselected the picture is not on screen, so no repaint is needed.
    if (m_selected) Invalidate();
}

void COption::Activate(Point point) {
    CControlHost* host = GetHost();
    if (!host) return;
    // The click handler reads the state from before the toggle.
    host->SendNotify(this, u"click", point);
    SetSelected(!m_selected);
    host->SendNotify(this, u"selectchanged", point);
}

void COption::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    // A selected option shows its own image whatever the button state; without such an image it
    // falls back to the one for the state.
    const bool useSelected = m_selected && !m_selectedImage.file.empty();
    DrawSkinImage(dc, useSelected ? m_selectedImage : ImageFor(State()), m_rect);
    PaintText(dc);
    if (IsFocused() && GetHost() && GetHost()->FocusVisible()) {
        DrawFocusFrame(dc, m_rect, kFocusFrame);
    }
}

void COption::Rescale(int fromDpi, int toDpi) {
    CButton::Rescale(fromDpi, toDpi);
    // The base class does not know this image, so it is scaled here.
    ScaleBetween(m_selectedImage, fromDpi, toDpi);
}

}  // namespace zandor::ui
