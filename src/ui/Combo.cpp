/*
 * Draws the frame image of a drop-down box and passes each press to the host as "dropdown"; no
 * list is opened here. The drop box size is held for callers, and attributes outside the table go
 * on to CControl.
 */
#include "ui/Combo.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ControlHost.h"
#include "ui/LayoutScale.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"font", &ApplyWith<&CCombo::SetFont>},
    {"dropboxsize", &ApplyWith<&CCombo::SetDropBoxSize>},
    {"normalimage", &ApplyWith<&CCombo::SetNormalImage>},
};

}  // namespace

bool CCombo::ApplyAttribute(std::string_view name, const Value& value) {
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CControl::ApplyAttribute(name, value);
}

void CCombo::SetNormalImage(ImageRef image) {
    if (image == m_normalImage) return;
    m_normalImage = std::move(image);
    Invalidate();
}

// Offsets are in 96 dpi pixels and scaled to the host's density, or used as they are without a
// host. At 96 dpi a box {0, 10, 200, 40} gives {175, 15, 195, 35}.
Rect CCombo::DropButtonRect() const {
    const int dpi = GetHost() ? GetHost()->Dpi() : 96;
    const Rect box = GetPos();
    return {box.right - ScaleToDpi(25, dpi), box.top + ScaleToDpi(5, dpi),
            box.right - ScaleToDpi(5, dpi), box.bottom - ScaleToDpi(5, dpi)};
}

void CCombo::Event(const UiEvent& event) {
    // Fires on the press, not the release. Without a host the press goes to the base class like
    // other events.
    if (event.type == EventType::ButtonDown && GetHost()) {
        GetHost()->SendNotify(this, u"dropdown", event.point);
        return;
    }
    CControl::Event(event);
}

void CCombo::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    DrawSkinImage(dc, m_normalImage, m_rect);
}

void CCombo::Rescale(int fromDpi, int toDpi) {
    CControl::Rescale(fromDpi, toDpi);
    m_dropBoxSize = {ScaleBetween(m_dropBoxSize.cx, fromDpi, toDpi),
                     ScaleBetween(m_dropBoxSize.cy, fromDpi, toDpi)};
    ScaleBetween(m_normalImage, fromDpi, toDpi);
}

}  // namespace zandor::ui
