/*
 * Holds the state of a single control and turns changes of it into requests to the host. Setters
 * return early when nothing changes; otherwise they ask for a repaint through Invalidate, for a
 * layout through NeedParentLayout, or for both. The host later answers a layout request by calling
 * Arrange, which sets m_rect, and a repaint by calling Paint, which reads it. Without a host the
 * setters still store their values, so a tree can be built before it is attached.
 */
#include "ui/Control.h"

#include "ui/ArtScale.h"
#include "ui/AttributeTable.h"
#include "ui/Container.h"
#include "ui/ControlHost.h"
#include "ui/Draw.h"
#include "ui/LayoutScale.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"name", &ApplyWith<&CControl::SetName>},
    {"float", &ApplyWith<&CControl::SetFloat>},
    {"pos", &ApplyWith<&CControl::SetFloatPos>},
    {"width", &ApplyWith<&CControl::SetFixedWidth>},
    {"height", &ApplyWith<&CControl::SetFixedHeight>},
    {"visible", &ApplyWith<&CControl::SetVisible>},
    {"enabled", &ApplyWith<&CControl::SetEnabled>},
    {"bkimage", &ApplyWith<&CControl::SetBkImage>},
};

}  // namespace

bool CControl::ApplyAttribute(std::string_view name, const Value& value) {
    const AttributeSetter* setter = FindSetter(kAttributes, name);
    return setter && setter->apply(*this, value);
}

void CControl::SetText(std::u16string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Invalidate();
}

Rect CControl::GetPos() const {
    // A pending layout may move the whole tree here, so the rectangle returned is current even
    // right after a setter.
    if (m_host) m_host->EnsureLayout();
    return m_rect;
}

void CControl::SetPos(const Rect& rect) {
    // A floating control also stores its place relative to the parent, or the next layout would
    // put it back. With the parent's corner at (100, 50), a rectangle starting at (130, 70) is
    // kept as (30, 20).
    if (m_float) {
        const Rect parent = m_parent ? m_parent->GetPos() : Rect{};
        m_floatPos = rect.Offset(-parent.left, -parent.top);
        m_fixedWidth = rect.Width();
        m_fixedHeight = rect.Height();
    }
    Arrange(rect);
}

void CControl::SetFloat(bool floating) {
    if (floating == m_float) return;
    m_float = floating;
    NeedParentLayout();
}

void CControl::SetFloatPos(Rect pos) {
    if (pos == m_floatPos) return;
    m_floatPos = pos;
    NeedParentLayout();
}

void CControl::SetFixedWidth(int width) {
    // A negative width is ignored and the old one stays; 0 is accepted and means that no width is
    // fixed.
    if (width < 0 || width == m_fixedWidth) return;
    m_fixedWidth = width;
    NeedParentLayout();
}

void CControl::SetFixedHeight(int height) {
    if (height < 0 || height == m_fixedHeight) return;
    m_fixedHeight = height;
    NeedParentLayout();
}

void CControl::SetVisible(bool visible) {
    if (visible == m_visible) return;
    // Invalidate skips hidden controls, so the repaint must be asked for while the control still
    // counts as visible: before hiding, after showing.
    if (!visible) Invalidate();
    m_visible = visible;
    if (visible) Invalidate();
    // The focus may sit on this control or on one deep inside it, so the test walks up from the
    // focused control. It needs the new m_visible, which is why it comes after the assignment.
    if (!visible && m_host && m_host->Focus() && !m_host->Focus()->IsVisibleInTree()) {
        m_host->SetFocus(nullptr);
    }
    NeedParentLayout();
}

void CControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // As with hiding, disabling a container also takes the focus from a control inside it.
    if (!enabled && m_host && m_host->Focus() && !m_host->Focus()->IsEnabledInTree()) {
        m_host->SetFocus(nullptr);
    }
    Invalidate();
    // Native windows below follow the enabled state at the next layout.
    NeedParentLayout();
}

bool CControl::IsVisibleInTree() const {
    for (const CControl* c = this; c; c = c->m_parent) {
        if (!c->m_visible) return false;
    }
    return true;
}

bool CControl::IsEnabledInTree() const {
    for (const CControl* c = this; c; c = c->m_parent) {
        if (!c->m_enabled) return false;
    }
    return true;
}

void CControl::SetFocus() {
    if (m_host) m_host->SetFocus(this);
}

void CControl::SetBkImage(ImageRef image) {
    if (image == m_bkImage) return;
    m_bkImage = std::move(image);
    Invalidate();
}

void CControl::Attach(CControlHost* host, CContainer* parent) {
    m_host = host;
    m_parent = parent;
}

void CControl::Detach() {}

void CControl::Arrange(const Rect& rect) {
    if (rect == m_rect) return;
    // Two requests, one for the place being left and one for the new place; without the first, the
    // old picture would stay in the buffer.
    Invalidate();
    m_rect = rect;
    Invalidate();
}

void CControl::Rescale(int fromDpi, int toDpi) {
    m_floatPos = ScaleBetween(m_floatPos, fromDpi, toDpi);
    m_fixedWidth = ScaleBetween(m_fixedWidth, fromDpi, toDpi);
    m_fixedHeight = ScaleBetween(m_fixedHeight, fromDpi, toDpi);
    ScaleBetween(m_bkImage, fromDpi, toDpi);
    NeedParentLayout();
}

BoxItem CControl::AsBoxItem() const {
    return {m_visible, m_float, m_floatPos, m_fixedWidth, m_fixedHeight};
}

void CControl::Paint(HDC dc, const Rect& dirty) {
    if (!m_visible || m_rect.Intersect(dirty).Empty()) return;
    DoPaint(dc, dirty);
}

void CControl::DoPaint(HDC dc, const Rect&) {
    if (!m_bkImage.file.empty()) DrawSkinImage(dc, m_bkImage, m_rect);
}

void CControl::DrawSkinImage(HDC dc, const ImageRef& image, const Rect& box) const {
    if (image.file.empty() || !m_host) return;
    const int dpi = m_host->Dpi();
    if (dpi == kBaseDpi) {
        if (const CSkinImage* picture = m_host->Images().Get(image.file))
            DrawImage(dc, *picture, box, image);
        return;
    }
    // The art drawn for this density is used as it is; between two drawings the part of the
    // denser one is resampled to its scaled size once, then drawn whole.
    CImageCache& images = m_host->Images();
    // Art returns the entry to use and the density it was drawn for. A match with the window's
    // density is drawn directly, with the source rectangle scaled to that art; otherwise the part
    // is resampled below.
    const ArtChoice art = images.Art(image.file, dpi);
    if (art.dpi == dpi) {
        if (const CSkinImage* picture = images.Get(art.entry)) {
            ImageRef inArt = image;
            if (inArt.source) inArt.source = ScaleToDpi(*inArt.source, art.dpi);
            DrawImage(dc, *picture, box, inArt);
        }
        return;
    }
    const Pixmap* pixels = images.Pixels(art.entry);
    if (!pixels) return;
    const Rect source = image.source ? ScaleToDpi(*image.source, art.dpi)
                                     : Rect{0, 0, pixels->width, pixels->height};
    // Adding half the divisor rounds to the nearest pixel: 10 pixels of 192 dpi art at 144 dpi
    // give (1440 + 96) / 192 = 8, where plain division would give 7.
    const auto toDpi = [&](int length) { return (length * dpi + art.dpi / 2) / art.dpi; };
    const Size size{toDpi(source.Width()), toDpi(source.Height())};
    if (const CSkinImage* part = images.Scaled(art.entry, source, size)) {
        ImageRef whole = image;
        // The resampled picture already is the cut-out part, so the source rectangle must not be
        // applied to it a second time.
        whole.source.reset();
        DrawImage(dc, *part, box, whole);
    }
}

CControl* CControl::HitTest(Point p) {
    return m_visible && m_rect.Contains(p) ? this : nullptr;
}

CControl* CControl::FindByName(std::u16string_view name) {
    return m_name == name ? this : nullptr;
}

void CControl::Event(const UiEvent& event) {
    switch (event.type) {
        case EventType::SetFocus:
        case EventType::KillFocus: Invalidate(); break;
        default: break;
    }
}

Rect CControl::VisibleRect() const {
    Rect r = m_rect;
    // Every ancestor cuts the rectangle, so a control scrolled or sized out of its container can
    // end up with an empty one.
    for (const CControl* c = m_parent; c; c = c->m_parent) r = r.Intersect(c->m_rect);
    return r;
}

void CControl::Invalidate() const {
    if (m_host && IsVisibleInTree()) m_host->Invalidate(VisibleRect());
}

void CControl::NeedParentLayout() const {
    // There is no layout per container: the host keeps one pending flag and arranges from the
    // root.
    if (m_host) m_host->NeedLayout();
}

}  // namespace zandor::ui
