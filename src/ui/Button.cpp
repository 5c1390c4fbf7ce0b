/*
 * Turns mouse and key events into three flags, derives one ButtonState from them and the enabled
 * state, and paints the image for that state. A press captures the button until release; a release
 * inside, a key or a call to Press all end in Activate, which sends "click" through the host.
 * Attributes not in the table here go on to CLabel.
 */
#include "ui/Button.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ControlHost.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"normalimage", &ApplyWith<&CButton::SetNormalImage>},
    {"hotimage", &ApplyWith<&CButton::SetHotImage>},
    {"pushedimage", &ApplyWith<&CButton::SetPushedImage>},
    {"disabledimage", &ApplyWith<&CButton::SetDisabledImage>},
};

constexpr Color kFocusFrame{0xFFFFFFFF};

Point CursorInWindow(HWND window) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return {p.x, p.y};
}

}  // namespace

CButton::CButton() {
    m_defaultHorizontal = HorizontalAlign::Center;
}

bool CButton::ApplyAttribute(std::string_view name, const Value& value) {
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CLabel::ApplyAttribute(name, value);
}

// Repaints in whatever state the button is, because other states fall back to this image.
void CButton::SetNormalImage(ImageRef image) {
    if (image == m_images[0]) return;
    m_images[0] = std::move(image);
    Invalidate();
}
void CButton::SetHotImage(ImageRef image) {
    if (image == m_images[1]) return;
    m_images[1] = std::move(image);
    if (State() == ButtonState::Hot) Invalidate();
}
void CButton::SetPushedImage(ImageRef image) {
    if (image == m_images[2]) return;
    m_images[2] = std::move(image);
    if (State() == ButtonState::Pushed) Invalidate();
}
void CButton::SetDisabledImage(ImageRef image) {
    if (image == m_images[3]) return;
    m_images[3] = std::move(image);
    if (State() == ButtonState::Disabled) Invalidate();
}

// The order is the priority: disabled hides pushed, and pushed hides hot.
ButtonState CButton::State() const {
    if (!IsEnabledInTree()) return ButtonState::Disabled;
    if (m_pushed) return ButtonState::Pushed;
    if (m_hot) return ButtonState::Hot;
    return ButtonState::Normal;
}

// Pushed without its own image tries the hot one before the normal one; hot and disabled go
// straight to normal. If the normal image is missing as well, an empty reference is returned.
const ImageRef& CButton::ImageFor(ButtonState state) const {
    const ImageRef& own = m_images[ButtonFrame(state)];
    if (!own.file.empty()) return own;
    if (state == ButtonState::Pushed && !m_images[1].file.empty()) return m_images[1];
    return m_images[0];
}

// Compares the resulting state, not the flag: gaining hot while pushed changes nothing on screen
// and asks for no repaint.
void CButton::SetFlag(bool& flag, bool value) {
    if (flag == value) return;
    const ButtonState before = State();
    flag = value;
    if (State() != before) Invalidate();
}

void CButton::Event(const UiEvent& event) {
    switch (event.type) {
        case EventType::MouseEnter: SetFlag(m_hot, true); break;
        case EventType::MouseLeave: SetFlag(m_hot, false); break;
        case EventType::ButtonDown:
            m_captured = true;
            SetFlag(m_pushed, true);
            break;
        case EventType::MouseMove:
            // Dragging out of a held button lifts it and dragging back presses it again; the
            // capture itself lasts until release.
            if (m_captured) SetFlag(m_pushed, m_rect.Contains(event.point));
            break;
        case EventType::ButtonUp: {
            // A release whose press began elsewhere is no click.
            if (!m_captured) break;
            m_captured = false;
            const bool inside = m_rect.Contains(event.point);
            // The flags are settled before Activate, so a "click" handler finds the button no
            // longer pushed.
            SetFlag(m_pushed, false);
            SetFlag(m_hot, inside);
            // A click is a press and a release inside.
            if (inside) Activate(event.point);
            break;
        }
        case EventType::KeyDown:
            if ((event.key == VK_RETURN || event.key == VK_SPACE) && GetHost()) {
                // A key event clicks at the mouse position, which may lie outside the button.
                Activate(CursorInWindow(GetHost()->Window()));
            }
            break;
        default: CLabel::Event(event); break;
    }
}

// Goes straight to Activate, so the pushed look never shows. A button spanning 10 to 110 and 20 to
// 50 reports the point (60, 35).
void CButton::Press() {
    Activate({(m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2});
}

void CButton::Activate(Point point) {
    if (GetHost()) GetHost()->SendNotify(this, u"click", point);
}

// Painted back to front: base, state image, text, then the focus frame one pixel inside the edge
// so that nothing covers it.
void CButton::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    DrawSkinImage(dc, ImageFor(State()), m_rect);
    PaintText(dc);
    if (IsFocused() && GetHost() && GetHost()->FocusVisible()) {
        DrawFocusFrame(dc, m_rect.Deflate({1, 1, 1, 1}), kFocusFrame);
    }
}

void CButton::Rescale(int fromDpi, int toDpi) {
    CLabel::Rescale(fromDpi, toDpi);
    // All four images are scaled, not just the one on show, since a later state change draws them
    // without scaling again.
    for (ImageRef& image : m_images) ScaleBetween(image, fromDpi, toDpi);
}

}  // namespace zandor::ui
