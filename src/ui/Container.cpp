/*
 * Passes work down a tree of owned children: attaching, arranging, scaling and painting do the
 * control's own part first and then go through m_children, while detaching takes the children
 * first. The order of m_children is the paint order, and hit testing reads it backwards. Adding a
 * child or changing the inset moves nothing at once; it asks the host for a layout, which comes
 * back through Arrange and Relayout.
 */
#include "ui/Container.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ControlHost.h"
#include "ui/Gdi.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"inset", &ApplyWith<&CContainer::SetInset>},
};

}  // namespace

bool CContainer::ApplyAttribute(std::string_view name, const Value& value) {
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CControl::ApplyAttribute(name, value);
}

void CContainer::Add(std::unique_ptr<CControl> child) {
    // The host is still null when the container itself is not attached yet; its own Attach later
    // hands the host down.
    child->Attach(GetHost(), this);
    m_children.push_back(std::move(child));
    NeedParentLayout();
}

void CContainer::SetInset(Rect inset) {
    if (inset == m_inset) return;
    m_inset = inset;
    NeedParentLayout();
}

void CContainer::Attach(CControlHost* host, CContainer* parent) {
    CControl::Attach(host, parent);
    for (auto& child : m_children) child->Attach(host, this);
}

void CContainer::Detach() {
    for (auto& child : m_children) child->Detach();
    CControl::Detach();
}

void CContainer::Arrange(const Rect& rect) {
    CControl::Arrange(rect);
    // Runs even when the rectangle is unchanged, because a child may have changed its size or
    // visibility meanwhile.
    Relayout();
}

void CContainer::Relayout() {
    std::vector<BoxItem> items;
    items.reserve(m_children.size());
    for (const auto& child : m_children) items.push_back(child->AsBoxItem());
    // The result is read by child index, so there must be one rectangle per item in the same
    // order, hidden children included.
    const std::vector<Rect> rects = LayOutChildren(ChildFlow(), m_rect, m_inset, items);
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Arrange(rects[i]);
}

void CContainer::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    const Rect inside = m_rect.Intersect(dirty);
    if (inside.Empty()) return;
    ClipScope clip(dc, inside);
    for (auto& child : m_children) child->Paint(dc, inside);
}

CControl* CContainer::HitTest(Point p) {
    if (!IsVisible() || !m_rect.Contains(p)) return nullptr;
    // Later children paint over earlier ones, so the last one under the point wins.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (CControl* hit = (*it)->HitTest(p)) return hit;
    }
    return this;
}

CControl* CContainer::FindByName(std::u16string_view name) {
    if (CControl* self = CControl::FindByName(name)) return self;
    for (auto& child : m_children) {
        if (CControl* found = child->FindByName(name)) return found;
    }
    return nullptr;
}

void CContainer::Rescale(int fromDpi, int toDpi) {
    CControl::Rescale(fromDpi, toDpi);
    m_inset = ScaleBetween(m_inset, fromDpi, toDpi);
    for (auto& child : m_children) child->Rescale(fromDpi, toDpi);
}

}  // namespace zandor::ui
