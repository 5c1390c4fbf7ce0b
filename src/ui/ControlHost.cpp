/*
 * Connects one window to its tree of controls. Window messages enter through HandleMessage, which
 * turns them into layout, painting and control events. Changes in the controls come back through
 * Invalidate and NeedLayout, which only mark work as pending. EnsureLayout then arranges the tree,
 * Render draws the dirty part into the back buffer, and OnPaint copies the buffer to the screen.
 * The hot, pressed and focused controls are plain pointers into the tree that m_root owns. Attach
 * must come first; after Detach, messages are no longer handled.
 */
#include "ui/ControlHost.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "frame/DebugOut.h"
#include "ui/AlphaShape.h"
#include "ui/CaptionBand.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/KeyboardMode.h"
#include "ui/LayoutScale.h"

namespace zandor::ui {
namespace {

// The window property under which a window keeps its host.
constexpr wchar_t kHostProperty[] = L"ZandorUiHost";

Point PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool ShapeFromRects(HWND window, const std::vector<Rect>& rects) {
    // ExtCreateRegion expects one block of memory with the rectangles directly behind the header,
    // so both share this buffer.
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(rects.size());
    header->nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    Rect bounds;
    auto* out = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
    for (size_t i = 0; i < rects.size(); ++i) {
        out[i] = ToRECT(rects[i]);
        bounds = bounds.Union(rects[i]);
    }
    header->rcBound = ToRECT(bounds);
    // UniqueRegion frees the region on both failure paths; it is released only after the window
    // has taken it.
    UniqueRegion region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                        reinterpret_cast<const RGNDATA*>(data.data())));
    if (!region) return false;
    // The system owns a region it accepted.
    if (!SetWindowRgn(window, region.get(), TRUE)) return false;
    (void)region.release();
    return true;
}

}  // namespace

CControlHost::~CControlHost() {
    // Does nothing when Detach has already run, since that cleared m_window.
    Detach();
}

void CControlHost::Attach(HWND window, std::unique_ptr<CSkinPackage> skin, const WindowDesc& desc,
                          std::unique_ptr<CFontTable> fonts, std::unique_ptr<CControl> root,
                          int dpi) {
    m_window = window;
    m_dpi = dpi;
    m_thread = GetWindowThreadProcessId(window, nullptr);
    m_skin = std::move(skin);
    m_desc = desc;
    m_pageSize = desc.size;
    m_keyboardMode = SystemPrefersKeyboard();
    m_fonts = std::move(fonts);
    m_root = std::move(root);
    SetPropW(window, kHostProperty, this);
    // The skin, fonts and density are set before this, so controls can already ask the host for
    // them while they attach.
    m_root->Attach(this, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    m_buffer.Resize({client.right, client.bottom});
    m_bufferDirty = {0, 0, client.right, client.bottom};
    // EnsureLayout returns at once unless this is set, and a host attached again after Detach may
    // have it cleared.
    m_layoutPending = true;
    EnsureLayout();
}

void CControlHost::ChangeDpi(int dpi, const WindowDesc& desc, std::unique_ptr<CFontTable> fonts) {
    if (!m_window || !m_root || dpi <= 0 || dpi == m_dpi) return;
    const int from = m_dpi;
    m_dpi = dpi;
    m_desc = desc;
    // The native edits still use the old fonts until the tree has been rescaled.
    const std::unique_ptr<CFontTable> old = std::exchange(m_fonts, std::move(fonts));
    m_root->Rescale(from, dpi);
    // NeedLayout returns early while a layout is pending; clearing the flag first makes sure it
    // invalidates the window.
    m_layoutPending = false;
    NeedLayout();
    Invalidate({0, 0, m_buffer.size().cx, m_buffer.size().cy});
}

void CControlHost::Detach() {
    if (!m_window) return;
    // The property goes first, so ForWindow stops finding this host, and the tree detaches while
    // m_window is still set. The tree, skin and fonts stay owned until the host is destroyed or
    // attached anew.
    RemovePropW(m_window, kHostProperty);
    if (m_root) m_root->Detach();
    m_window = nullptr;
    m_hot = m_pressed = m_focus = nullptr;
    m_filters.clear();
    m_notifiers.clear();
}

CControl* CControlHost::FindControl(std::u16string_view name) const {
    return m_root ? m_root->FindByName(name) : nullptr;
}

CControlHost* CControlHost::ForWindow(HWND window) {
    if (!window) return nullptr;
    // The property is stored on the attached window, so a child such as a native edit is first
    // traced to its top-level window.
    HWND root = GetAncestor(window, GA_ROOT);
    return static_cast<CControlHost*>(GetPropW(root ? root : window, kHostProperty));
}

void CControlHost::AddNotifier(INotifyUI* notifier) {
    m_notifiers.push_back(notifier);
}

void CControlHost::AddMessageFilter(IMessageFilterUI* filter) {
    m_filters.push_back(filter);
}

void CControlHost::RemoveMessageFilter(IMessageFilterUI* filter) {
    m_filters.erase(std::remove(m_filters.begin(), m_filters.end(), filter), m_filters.end());
}

void CControlHost::SendNotify(CControl* sender, std::u16string_view type, Point point) {
    Notification n{type, sender, point};
    // A listener removed during the round is still called in it, so it has to outlive the round.
    const auto notifiers = m_notifiers;  // a handler may add or remove listeners
    for (INotifyUI* notifier : notifiers) notifier->Notify(n);
}

bool CControlHost::FilterMessage(const MSG& msg) {
    // Copied for the same reason as the notifiers: a filter may add or remove filters while it
    // runs.
    const auto filters = m_filters;
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        bool handled = false;
        (*it)->FilterMessage(msg.message, msg.wParam, msg.lParam, handled);
        if (handled) return true;
    }
    return false;
}

void CControlHost::Invalidate(const Rect& area) {
    // Counts the request even when the area is empty or no window is attached.
    ++m_changeCount;
    if (!m_window || area.Empty()) return;
    if (GetCurrentThreadId() != m_thread && !m_warnedThread) {
        m_warnedThread = true;
        DebugLine(u"ui: a control was changed off its window's thread; use RunOnWindowThread");
    }
    // The dirty part is a single rectangle, so two small changes in opposite corners also repaint
    // what lies between them.
    m_bufferDirty = m_bufferDirty.Union(area);
    const RECT r = ToRECT(area);
    InvalidateRect(m_window, &r, FALSE);
}

void CControlHost::NeedLayout() {
    ++m_changeCount;
    if (m_layoutPending || !m_window) return;
    m_layoutPending = true;
    // Nothing may be invalid yet; the layout runs at the next paint.
    InvalidateRect(m_window, nullptr, FALSE);
}

void CControlHost::EnsureLayout() {
    if (!m_layoutPending || !m_root || !m_window) return;
    // Cleared before arranging, so a GetPos call during the layout does not start it again, and a
    // layout requested meanwhile stays pending for the next round.
    m_layoutPending = false;
    const Size size = m_buffer.size();
    m_root->Arrange({0, 0, size.cx, size.cy});
    // Native edits follow once the whole tree has its final rectangles.
    for (CEdit* edit : m_edits) edit->SyncNativeWindow();
}

void CControlHost::Render(const Rect& area) {
    const Rect r = area.Intersect({0, 0, m_buffer.size().cx, m_buffer.size().cy});
    if (r.Empty() || !m_buffer.dc()) return;
    m_buffer.Clear(r);
    {
        ClipScope clip(m_buffer.dc(), r);
        m_root->Paint(m_buffer.dc(), r);
    }
    // Edits take their background from the buffer, so this has to wait until the controls are
    // painted.
    for (CEdit* edit : m_edits) edit->CaptureBackground(m_buffer);
}

void CControlHost::UpdateShape() {
    if (!m_desc.bktrans || !m_buffer.pixels()) return;
    // GDI may still hold drawing calls in its batch; they must reach the bitmap before its pixels
    // are read directly.
    GdiFlush();
    const Size size = m_buffer.size();
    std::vector<Rect> rects = OpaqueRects(m_buffer.pixels(), size.cx, size.cy, size.cx);
    // Setting a region redraws the window, so an unchanged shape is left alone. m_haveShape tells
    // an empty shape already set from none set yet.
    if (m_haveShape && rects == m_shape) return;
    if (ShapeFromRects(m_window, rects)) {
        m_shape = std::move(rects);
        m_haveShape = true;
    }
}

void CControlHost::PrepareFrame() {
    if (!m_window) return;
    EnsureLayout();
    Render({0, 0, m_buffer.size().cx, m_buffer.size().cy});
    // The buffer is now complete, so the first paint only needs to copy it unless something
    // changes before then.
    m_bufferDirty = {};
    UpdateShape();
}

void CControlHost::OnPaint() {
    // Arranging can add to the dirty area, so it has to run before that area is read.
    EnsureLayout();
    if (!m_bufferDirty.Empty()) {
        const Rect dirty = m_bufferDirty;
        // Emptied before rendering, so that an area invalidated while the controls paint is kept
        // for the next frame.
        m_bufferDirty = {};
        Render(dirty);
        // Set before BeginPaint, so that an area the new shape adds is painted now too.
        UpdateShape();
    }
    PaintScope paint(m_window);
    const Rect area = paint.area();
    BitBlt(paint.dc(), area.left, area.top, area.Width(), area.Height(), m_buffer.dc(), area.left,
           area.top, SRCCOPY);
    ++m_paintCount;
}

void CControlHost::SetHot(CControl* control, Point p) {
    if (control == m_hot) return;
    CControl* old = m_hot;
    // Changed before the events go out, so a handler that leads back here is compared with the new
    // hot control.
    m_hot = control;
    if (old) old->Event({EventType::MouseLeave, p});
    if (control) control->Event({EventType::MouseEnter, p});
}

void CControlHost::OnMouseMove(Point p) {
    // Windows reports leaving once per request, so tracking is asked for again on the first move
    // after each leave.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    // While a button is held, the pressed control gets the moves wherever the pointer is, and the
    // hot control stays as it was.
    if (m_pressed) {
        m_pressed->Event({EventType::MouseMove, p});
        return;
    }
    CControl* hit = m_root ? m_root->HitTest(p) : nullptr;
    if (hit && !hit->IsEnabledInTree()) hit = nullptr;
    SetHot(hit, p);
    if (hit) hit->Event({EventType::MouseMove, p});
}

void CControlHost::OnMouseLeave() {
    m_trackingLeave = false;
    if (!m_pressed) SetHot(nullptr, {-1, -1});
}

void CControlHost::OnButtonDown(Point p) {
    m_focusVisible = false;
    CControl* hit = m_root ? m_root->HitTest(p) : nullptr;
    if (!hit || !hit->IsEnabledInTree()) return;
    if (hit->AcceptsFocus()) SetFocus(hit);
    m_pressed = hit;
    // With the capture, the release reaches this window even when the pointer is outside it.
    SetCapture(m_window);
    hit->Event({EventType::ButtonDown, p});
}

void CControlHost::OnButtonUp(Point p) {
    CControl* pressed = m_pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise see a pressed control and send it a second ButtonUp.
    m_pressed = nullptr;
    if (GetCapture() == m_window) ReleaseCapture();
    if (!pressed) return;
    HWND window = m_window;
    pressed->Event({EventType::ButtonUp, p});
    // The click handler may have closed the window.
    if (!IsWindow(window) || !m_window) return;
    // Hovering was frozen during the press, so the control now under the pointer has to be looked
    // up again.
    CControl* hit = m_root->HitTest(p);
    SetHot(hit && hit->IsEnabledInTree() ? hit : nullptr, p);
}

LRESULT CControlHost::OnHitTest(LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_window, &screen);
    const Point p{screen.x, screen.y};
    // Answering HTCAPTION lets the system drag the window by the band. A control there that blocks
    // dragging gets HTCLIENT, and with it ordinary mouse messages.
    if (!InCaptionBand(m_desc.caption, m_buffer.size(), p)) return HTCLIENT;
    CControl* hit = m_root ? m_root->HitTest(p) : nullptr;
    return hit && hit->BlocksCaptionDrag() ? HTCLIENT : HTCAPTION;
}

void CControlHost::SetFocus(CControl* control) {
    // A control that cannot take the focus is treated as null, so the previous one still loses it.
    if (control &&
        !(control->AcceptsFocus() && control->IsVisibleInTree() && control->IsEnabledInTree())) {
        control = nullptr;
    }
    if (control == m_focus) return;
    CControl* old = m_focus;
    // Stays null until the native focus has moved. The edit's own report of the loss then finds
    // nothing to undo, and WM_SETFOCUS does not hand the keys back to the old edit.
    m_focus = nullptr;
    if (old) {
        old->m_focused = false;
        old->Event({EventType::KillFocus, {}});
    }
    // Keys go to the window itself unless the new focus is a native edit.
    HWND native = GetFocus();
    // Moves the native focus only when a child of this window holds it, so focus in another window
    // is not taken away.
    if (m_window && native && native != m_window && IsChild(m_window, native) &&
        !dynamic_cast<CEdit*>(control)) {
        ::SetFocus(m_window);
    }
    m_focus = control;
    if (control) {
        control->m_focused = true;
        control->Event({EventType::SetFocus, {}});
    }
}

namespace {

void CollectFocusable(CControl* control, std::vector<CControl*>& out) {
    // A hidden or disabled container ends the search here, which leaves out everything inside it.
    if (!control->IsVisible() || !control->IsEnabled()) return;
    // A control that its page cuts off (the short start page) cannot be seen to have it.
    if (control->AcceptsFocus() && !control->VisibleRect().Empty()) out.push_back(control);
    if (auto* container = dynamic_cast<CContainer*>(control)) {
        for (size_t i = 0; i < container->Count(); ++i) CollectFocusable(container->ChildAt(i), out);
    }
}

}  // namespace

void CControlHost::MoveFocus(bool forward) {
    // The visible rectangles tested while collecting must come from a finished layout.
    EnsureLayout();
    std::vector<CControl*> order;
    if (m_root) CollectFocusable(m_root.get(), order);
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), m_focus);
    size_t next;
    // Without a current position, Tab starts at the first control and Shift+Tab at the last.
    // Otherwise the index wraps: among 4 controls, going back from 0 gives (0 + 3) % 4 = 3, and
    // going forward from 3 gives (3 + 1) % 4 = 0.
    if (at == order.end()) next = forward ? 0 : order.size() - 1;
    else next = (static_cast<size_t>(at - order.begin()) + (forward ? 1 : order.size() - 1)) % order.size();
    m_focusVisible = true;
    SetFocus(order[next]);
}

void CControlHost::NativeFocusChanged(CControl* control, bool focused) {
    if (focused) {
        if (m_focus != control) SetFocus(control);
    } else if (m_focus == control) {
        m_focus = nullptr;
        control->m_focused = false;
        control->Event({EventType::KillFocus, {}});
    }
}

void CControlHost::RegisterEdit(CEdit* edit) {
    // Registering twice has no effect, so an edit is synced once per layout.
    if (std::find(m_edits.begin(), m_edits.end(), edit) == m_edits.end()) m_edits.push_back(edit);
}

void CControlHost::UnregisterEdit(CEdit* edit) {
    m_edits.erase(std::remove(m_edits.begin(), m_edits.end(), edit), m_edits.end());
}

CEdit* CControlHost::EditOf(HWND child) const {
    for (CEdit* edit : m_edits) {
        if (edit->NativeWindow() == child) return edit;
    }
    return nullptr;
}

bool CControlHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!m_window || !m_root) return false;
    result = 0;
    // Input right after a page switch must meet the new places, painted or not.
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCHITTEST)
        EnsureLayout();
    switch (message) {
        case WM_ERASEBKGND: result = 1; return true;
        case WM_PAINT: OnPaint(); return true;
        case WM_SIZE: {
            const Size size{LOWORD(lParam), HIWORD(lParam)};
            // A minimized window reports a size of zero; the old buffer and layout are kept for
            // when it comes back.
            if (size.cx > 0 && size.cy > 0 && size != m_buffer.size()) {
                m_buffer.Resize(size);
                m_bufferDirty = {0, 0, size.cx, size.cy};
                // Cleared for the same reason as in ChangeDpi: NeedLayout must not return early.
                m_layoutPending = false;
                NeedLayout();
            }
            return false;
        }
        case WM_NCHITTEST: result = OnHitTest(lParam); return true;
        case WM_MOUSEMOVE: OnMouseMove(PointOf(lParam)); return true;
        case WM_MOUSELEAVE: OnMouseLeave(); return true;
        case WM_NCMOUSEMOVE:
            // The pointer is over the caption or border, where no control can be hot.
            if (!m_pressed) SetHot(nullptr, {-1, -1});
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(PointOf(lParam)); return true;
        case WM_LBUTTONUP: OnButtonUp(PointOf(lParam)); return true;
        case WM_CAPTURECHANGED:
            // The message names the window that gains the capture; if that is this one, the press
            // goes on.
            if (m_pressed && reinterpret_cast<HWND>(lParam) != m_window) {
                CControl* pressed = m_pressed;
                m_pressed = nullptr;
                pressed->Event({EventType::ButtonUp, {-1, -1}});  // no click: released elsewhere
            }
            return false;
        case WM_KEYDOWN:
        case WM_CHAR:
            if (message == WM_KEYDOWN && wParam == VK_TAB) {
                // GetKeyState is negative while the key is down, so a value of 0 or more means no
                // Shift and a forward move.
                MoveFocus(GetKeyState(VK_SHIFT) >= 0);
                return true;
            }
            // The key press that moved the focus also produces a tab character, which must not
            // reach the newly focused control.
            if (message == WM_CHAR && wParam == L'\t') return true;
            if (!m_focus) return false;
            // Reached only with a focused control; from now on its focus frame shows until the
            // next click.
            if (message == WM_KEYDOWN) m_focusVisible = true;
            m_focus->Event(
                {message == WM_KEYDOWN ? EventType::KeyDown : EventType::Char, {}, wParam});
            return true;
        case WM_SETTINGCHANGE:
            if (const bool on = SystemPrefersKeyboard(); on != m_keyboardMode) {
                m_keyboardMode = on;
                // Keyboard mode decides whether the focus frame shows, so the focused control is
                // repainted when it flips.
                if (m_focus) m_focus->Invalidate();
            }
            return false;
        case WM_SETFOCUS:
            // When the window gets the keyboard back, for instance on activation, it passes it on
            // to the native edit that holds the focus.
            if (auto* edit = dynamic_cast<CEdit*>(m_focus); edit && edit->NativeWindow()) {
                ::SetFocus(edit->NativeWindow());
            }
            return false;
        case WM_COMMAND:
            if (CEdit* edit = EditOf(reinterpret_cast<HWND>(lParam))) {
                edit->OnCommand(HIWORD(wParam));
                return true;
            }
            return false;
        case WM_CTLCOLOREDIT:
        // Windows sends this one instead of WM_CTLCOLOREDIT for disabled and read-only edits.
        case WM_CTLCOLORSTATIC:
            if (CEdit* edit = EditOf(reinterpret_cast<HWND>(lParam))) {
                // The reply to these messages is the background brush, returned as the message
                // result.
                result = reinterpret_cast<LRESULT>(edit->OnCtlColor(reinterpret_cast<HDC>(wParam)));
                return true;
            }
            return false;
        default: return false;
    }
}

}  // namespace zandor::ui
