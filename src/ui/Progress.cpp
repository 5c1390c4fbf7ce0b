/*
 * Draws a bar whose filled part follows from value, min, max and direction. FillRect derives that
 * part anew from the current fields, so nothing cached can go stale, and both painting and
 * SetValue rely on it.
 */
#include "ui/Progress.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ProgressFill.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"hor", &ApplyWith<&CProgress::SetHorizontal>},
    {"min", &ApplyWith<&CProgress::SetMinValue>},
    {"max", &ApplyWith<&CProgress::SetMaxValue>},
    {"value", &ApplyWith<&CProgress::SetValue>},
    {"foreimage", &ApplyWith<&CProgress::SetForeImage>},
};

}  // namespace

bool CProgress::ApplyAttribute(std::string_view name, const Value& value) {
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CControl::ApplyAttribute(name, value);
}

void CProgress::SetHorizontal(bool horizontal) {
    if (horizontal == m_horizontal) return;
    m_horizontal = horizontal;
    Invalidate();
}

void CProgress::SetMinValue(int value) {
    if (value == m_min) return;
    m_min = value;
    Invalidate();
}

void CProgress::SetMaxValue(int value) {
    if (value == m_max) return;
    m_max = value;
    Invalidate();
}

// Repaints only when the filled area moves by at least a pixel, so frequent small steps cost no
// painting. The old area must be taken before m_value changes.
void CProgress::SetValue(int value) {
    if (value == m_value) return;
    const Rect before = FillRect();
    m_value = value;
    if (FillRect() != before) Invalidate();
}

void CProgress::SetForeImage(ImageRef image) {
    if (image == m_foreImage) return;
    m_foreImage = std::move(image);
    Invalidate();
}

// The fill grows from the left edge when horizontal and from the bottom edge when vertical: with
// bottom at 200 and a filled length of 30, top becomes 170.
Rect CProgress::FillRect() const {
    Rect r = m_rect;
    if (m_horizontal) {
        r.right = r.left + FilledLength(r.Width(), m_min, m_max, m_value);
    } else {
        r.top = r.bottom - FilledLength(r.Height(), m_min, m_max, m_value);
    }
    return r;
}

void CProgress::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    const Rect fill = FillRect();
    // The image is drawn into the filled part, not the whole control, and skipped when that part
    // is empty.
    if (!fill.Empty()) DrawSkinImage(dc, m_foreImage, fill);
}

void CProgress::Rescale(int fromDpi, int toDpi) {
    CControl::Rescale(fromDpi, toDpi);
    ScaleBetween(m_foreImage, fromDpi, toDpi);
}

}  // namespace zandor::ui
