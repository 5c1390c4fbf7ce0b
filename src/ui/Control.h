// The base of every skinned control: name, place, visibility, state, background, input.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/BoxLayout.h"
#include "ui/Geometry.h"
#include "ui/LayoutTree.h"

namespace zandor::ui {

class CContainer;
class CControlHost;

enum class EventType {
    MouseEnter,
    MouseLeave,
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    Char,
    SetFocus,
    KillFocus
};

struct UiEvent {
    EventType type;
    Point point;     // window coordinates, for mouse events
    WPARAM key = 0;  // virtual key or character
};

class CControl {
public:
    CControl() = default;
    virtual ~CControl() = default;
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    const std::u16string& GetName() const { return m_name; }
    void SetName(std::u16string name) { m_name = std::move(name); }

    virtual std::u16string GetText() const { return m_text; }
    virtual void SetText(std::u16string text);

    // Window coordinates, after any layout that is still pending.
    Rect GetPos() const;
    // Window coordinates; a floating control keeps the place through later layouts.
    void SetPos(const Rect& rect);
    void SetFloat(bool floating);
    bool IsFloat() const { return m_float; }
    // From the parent's top-left corner; right and bottom size it when no width or height is fixed.
    void SetFloatPos(Rect pos);
    void SetFixedWidth(int width);
    void SetFixedHeight(int height);
    int GetFixedWidth() const { return m_fixedWidth; }
    int GetFixedHeight() const { return m_fixedHeight; }

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Visible or enabled together with every container above it.
    bool IsVisibleInTree() const;
    bool IsEnabledInTree() const;

    bool IsFocused() const { return m_focused; }
    // The control that had the focus loses it; only a visible, enabled control takes it.
    void SetFocus();
    virtual bool AcceptsFocus() const { return false; }

    void SetBkImage(ImageRef image);
    const ImageRef& GetBkImage() const { return m_bkImage; }

    // False when the attribute is unknown to the class or its value refused.
    virtual bool ApplyAttribute(std::string_view name, const Value& value);

    CContainer* GetParent() const { return m_parent; }
    CControlHost* GetHost() const { return m_host; }

    // Layout, painting and input, driven by the host.
    virtual void Attach(CControlHost* host, CContainer* parent);
    virtual void Detach();
    virtual void Arrange(const Rect& rect);
    // The window moved to another pixel density: every length scales, texts and states stay.
    virtual void Rescale(int fromDpi, int toDpi);
    BoxItem AsBoxItem() const;
    void Paint(HDC dc, const Rect& dirty);
    // The topmost visible control at `p`, clipped by the containers above it.
    virtual CControl* HitTest(Point p);
    virtual CControl* FindByName(std::u16string_view name);
    virtual void Event(const UiEvent& event);
    // Buttons, options and text controls keep the window from being dragged by them.
    virtual bool BlocksCaptionDrag() const { return false; }
    // The part of the window this control may paint: its rectangle cut by its containers.
    Rect VisibleRect() const;
    void Invalidate() const;

protected:
    virtual void DoPaint(HDC dc, const Rect& dirty);
    void DrawSkinImage(HDC dc, const ImageRef& image, const Rect& box) const;
    void NeedParentLayout() const;

    Rect m_rect;

private:
    CControlHost* m_host = nullptr;
    CContainer* m_parent = nullptr;
    std::u16string m_name;
    std::u16string m_text;
    Rect m_floatPos;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    bool m_float = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_focused = false;
    ImageRef m_bkImage;

    friend class CControlHost;  // sets m_focused
};

}  // namespace zandor::ui
