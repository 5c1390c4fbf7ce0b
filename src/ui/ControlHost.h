// What a window does for its controls: layout, buffered painting, shape, input, focus, filters.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "ui/BackBuffer.h"
#include "ui/Control.h"
#include "ui/FontTable.h"
#include "ui/LayoutTree.h"
#include "ui/MessageFilter.h"
#include "ui/Notification.h"
#include "ui/SkinPackage.h"

namespace zandor::ui {

class CEdit;

class CControlHost {
public:
    CControlHost() = default;
    ~CControlHost();
    CControlHost(const CControlHost&) = delete;
    CControlHost& operator=(const CControlHost&) = delete;

    // Takes over the built tree of `window`; from here on its messages reach the filters.
    // `dpi` is the density the layout was scaled to.
    void Attach(HWND window, std::unique_ptr<CSkinPackage> skin, const WindowDesc& desc,
                std::unique_ptr<CFontTable> fonts, std::unique_ptr<CControl> root, int dpi);
    // The window moved to `dpi`: `desc` and `fonts` are the layout's at that density, and every
    // control scales from the old one. The window's own size is the caller's.
    void ChangeDpi(int dpi, const WindowDesc& desc, std::unique_ptr<CFontTable> fonts);
    // The window is going away: native children die with it, filters stop.
    void Detach();
    HWND Window() const { return m_window; }

    CControl* Root() const { return m_root.get(); }
    CControl* FindControl(std::u16string_view name) const;
    template <class T>
    T* FindControl(std::u16string_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }

    void AddNotifier(INotifyUI* notifier);
    void AddMessageFilter(IMessageFilterUI* filter);
    void RemoveMessageFilter(IMessageFilterUI* filter);
    void SendNotify(CControl* sender, std::u16string_view type, Point point);
    // Runs the filters, newest first; true when one of them handled the message.
    bool FilterMessage(const MSG& msg);
    // The host whose window is `window` or an ancestor of it, on this thread.
    static CControlHost* ForWindow(HWND window);

    // The window procedure's share of the work; false leaves the message to the window.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    CImageCache& Images() { return m_skin->Images(); }
    const CSkinPackage& Skin() const { return *m_skin; }
    const CFontTable& Fonts() const { return *m_fonts; }
    const WindowDesc& Desc() const { return m_desc; }
    int Dpi() const { return m_dpi; }

    void Invalidate(const Rect& area);
    void NeedLayout();
    void EnsureLayout();
    // Lays out and paints everything and sets the window's shape: before the window shows.
    void PrepareFrame();

    CControl* Focus() const { return m_focus; }
    // Whether the keyboard was used since the last click, or keyboard mode is on: focus
    // frames show only then.
    bool FocusVisible() const { return m_focusVisible || m_keyboardMode; }
    // The system's keyboard preference, read when the window was attached and again on each
    // settings change (ui/KeyboardMode.h).
    bool KeyboardMode() const { return m_keyboardMode; }
    void SetFocus(CControl* control);
    // Tab order is tree order over the controls that can take the focus and show some part.
    void MoveFocus(bool forward);
    // A native child (the edit) took or lost the keyboard focus by itself.
    void NativeFocusChanged(CControl* control, bool focused);

    // The page size a window records; once a layout is attached the window keeps its size.
    void SetPageSize(Size size) { m_pageSize = size; }
    Size PageSize() const { return m_pageSize; }

    // Counts painted frames, for the benchmark and repaint checks.
    unsigned PaintCount() const { return m_paintCount; }
    // Grows with every repaint or layout asked for: what a change of the controls sets off.
    unsigned ChangeCount() const { return m_changeCount; }

    void RegisterEdit(CEdit* edit);
    void UnregisterEdit(CEdit* edit);

private:
    void Render(const Rect& area);
    void UpdateShape();
    void OnPaint();
    void OnMouseMove(Point p);
    void OnMouseLeave();
    void OnButtonDown(Point p);
    void OnButtonUp(Point p);
    LRESULT OnHitTest(LPARAM lParam);
    void SetHot(CControl* control, Point p);
    CEdit* EditOf(HWND child) const;

    HWND m_window = nullptr;
    DWORD m_thread = 0;
    bool m_warnedThread = false;
    std::unique_ptr<CSkinPackage> m_skin;
    std::unique_ptr<CFontTable> m_fonts;
    std::unique_ptr<CControl> m_root;
    WindowDesc m_desc;
    int m_dpi = 96;
    Size m_pageSize;
    CBackBuffer m_buffer;
    Rect m_bufferDirty;  // the part of the back buffer that no longer shows the controls
    bool m_layoutPending = true;
    std::vector<Rect> m_shape;
    bool m_haveShape = false;

    CControl* m_hot = nullptr;
    CControl* m_pressed = nullptr;
    CControl* m_focus = nullptr;
    bool m_trackingLeave = false;
    bool m_focusVisible = false;
    bool m_keyboardMode = false;

    std::vector<INotifyUI*> m_notifiers;
    std::vector<IMessageFilterUI*> m_filters;
    std::vector<CEdit*> m_edits;
    unsigned m_paintCount = 0;
    unsigned m_changeCount = 0;
};

}  // namespace zandor::ui
