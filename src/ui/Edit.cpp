/*
 * Keeps a native edit window in step with the control's text, place and skin background. m_value
 * is the real text: SetText pushes it into the window, and OnCommand pulls typed changes back. The
 * window may hold the cue instead, and m_cueShown records that. SyncNativeWindow creates and
 * places the window after layout; CaptureBackground then turns the painted pixels under it into
 * the brush that OnCtlColor returns. Before the window exists, the control paints its text itself.
 */
#include "ui/Edit.h"

#include <cstring>

#include "frame/Wide.h"
#include "ui/BackBuffer.h"
#include "ui/ControlHost.h"

namespace zandor::ui {

std::u16string WindowText(HWND window) {
    // One extra place for the terminating null, which GetWindowTextW writes but does not count.
    // The resize then trims to what was copied, so a failed call gives an empty string.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(
        GetWindowTextW(window, AsWide(text.data()), static_cast<int>(text.size()))));
    return text;
}

CEdit::~CEdit() {
    // The host window may have destroyed its child already, and after Detach the handle is null.
    if (m_native && IsWindow(m_native)) DestroyWindow(m_native);
}

void CEdit::SetText(std::u16string text) {
    // Setting the same text again leaves the native window alone, and with it the caret and
    // selection.
    if (text == m_value) return;
    m_value = std::move(text);
    // The window is about to hold the text, so the flag is cleared first; UpdateCue then sees the
    // change and puts the cue back if the text is empty.
    m_cueShown = false;
    if (m_native) SetNativeText(m_value);
    UpdateCue();
    if (!m_native) Invalidate();
}

void CEdit::SetCue(std::u16string cue) {
    // Takes the old cue out first. With the flag still set, UpdateCue would find nothing to change
    // and leave the old wording in place.
    if (m_cueShown && m_native) SetNativeText(m_value);
    m_cueShown = false;
    m_cue = std::move(cue);
    UpdateCue();
}

void CEdit::SetNativeText(const std::u16string& text) {
    // SetWindowTextW sends EN_CHANGE before it returns. The flag makes OnCommand ignore it;
    // otherwise a cue would be read back as the edit's text.
    m_settingText = true;
    SetWindowTextW(m_native, AsWide(text));
    m_settingText = false;
}

void CEdit::UpdateCue() {
    UpdateCue(m_native && GetFocus() == m_native);
}

// Touches the window only when the cue has to appear or go. OnCommand passes the focus state that
// its notification reports instead of asking GetFocus.
void CEdit::UpdateCue(bool focused) {
    if (!m_native) return;
    const bool due = !m_cue.empty() && m_value.empty() && !focused;
    if (due == m_cueShown) return;
    m_cueShown = due;
    SetNativeText(due ? m_cue : m_value);
}

void CEdit::Attach(CControlHost* host, CContainer* parent) {
    // An edit that moves to another host leaves the old one's list first.
    if (GetHost() && GetHost() != host) GetHost()->UnregisterEdit(this);
    CLabel::Attach(host, parent);
    if (host) host->RegisterEdit(this);
}

void CEdit::Detach() {
    // The host window destroys its children itself.
    m_native = nullptr;
    if (GetHost()) GetHost()->UnregisterEdit(this);
    CLabel::Detach();
}

Rect CEdit::NativeRect() const {
    Rect box = m_rect;
    if (GetHost()) {
        // One line, centred in the box as the skin draws the field around it.
        TEXTMETRICW tm{};
        WindowDc screen(nullptr);
        SelectScope font(screen.dc(), GetHost()->Fonts().Get(GetFont()));
        GetTextMetricsW(screen.dc(), &tm);
        // With a text height of 16 the line is 18; in a box 30 high it starts 6 down. A box too
        // low for the line is used whole.
        const int line = tm.tmHeight + 2;
        if (line < box.Height()) {
            box.top += (box.Height() - line) / 2;
            box.bottom = box.top + line;
        }
    }
    return box;
}

void CEdit::SyncNativeWindow() {
    CControlHost* host = GetHost();
    if (!host || !host->Window()) return;
    if (!m_native) {
        // Created hidden and without a size; the code below places and shows it in the same call.
        // On failure m_native stays null and the next call tries again.
        m_native =
            CreateWindowExW(0, L"EDIT", AsWide(m_value), WS_CHILD | ES_LEFT | ES_AUTOHSCROLL, 0, 0,
                            0, 0, host->Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_native) return;
        SendMessageW(m_native, WM_SETFONT, reinterpret_cast<WPARAM>(host->Fonts().Get(GetFont())),
                     FALSE);
        SendMessageW(m_native, EM_SETLIMITTEXT, kDefaultEditLimit, 0);
        SendMessageW(m_native, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        UpdateCue();
    }
    const Rect place = NativeRect();
    const Rect visible = place.Intersect(VisibleRect());
    const bool show = IsVisibleInTree() && !visible.Empty();
    // m_placed is the last position given to the window, so an unchanged layout does not move it.
    // A hidden edit is placed once it shows again.
    if (show && place != m_placed) {
        SetWindowPos(m_native, nullptr, place.left, place.top, place.Width(), place.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        m_placed = place;
    }
    // A page that cuts the field off (the short start page) hides the part below its edge.
    if (show && visible != place) {
        // The region is relative to the window: an edit at 100 to 118 on a page that ends at 110
        // keeps rows 0 to 10. The system owns the region once it is set, so it is not deleted
        // here.
        SetWindowRgn(m_native,
                     CreateRectRgn(visible.left - place.left, visible.top - place.top,
                                   visible.right - place.left, visible.bottom - place.top),
                     TRUE);
    } else if (show) {
        SetWindowRgn(m_native, nullptr, TRUE);
    }
    EnableWindow(m_native, IsEnabledInTree());
    // Reads the edit's own style bit, since IsWindowVisible would also say no while the host
    // window is hidden.
    const bool shown = (GetWindowLongW(m_native, GWL_STYLE) & WS_VISIBLE) != 0;
    if (show != shown) ShowWindow(m_native, show ? SW_SHOWNA : SW_HIDE);
}

void CEdit::OnCommand(WORD code) {
    switch (code) {
        case EN_CHANGE: {
            if (m_settingText) break;
            m_value = WindowText(m_native);
            break;
        }
        case EN_SETFOCUS:
            UpdateCue(true);
            if (GetHost()) GetHost()->NativeFocusChanged(this, true);
            break;
        case EN_KILLFOCUS:
            UpdateCue(false);
            if (GetHost()) GetHost()->NativeFocusChanged(this, false);
            break;
        default: break;
    }
}

HBRUSH CEdit::OnCtlColor(HDC dc) {
    ::SetTextColor(dc, ToColorRef(Style().color));
    SetBkMode(dc, TRANSPARENT);
    // Lines the pattern up with the edit's top left corner, where the captured pixels begin.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    // The member keeps ownership of the brush. Until a background has been captured, the edit is
    // plain white.
    if (m_backgroundBrush) return m_backgroundBrush.get();
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void CEdit::CaptureBackground(const CBackBuffer& buffer) {
    if (!m_native || m_placed.Empty()) return;
    const Rect area = m_placed.Intersect({0, 0, buffer.size().cx, buffer.size().cy});
    if (area.Empty()) return;
    const Size size{area.Width(), area.Height()};
    // Pending GDI drawing has to reach the buffer before its pixels are read.
    GdiFlush();
    bool changed = size != m_backgroundSize || !m_backgroundBits;
    if (!changed) {
        for (int y = 0; y < size.cy && !changed; ++y) {
            // Buffer rows are as wide as the whole buffer, the copy's only as wide as the area. In
            // a buffer 400 wide, row 2 of an area at left 20, top 10 starts at pixel 12 * 400 + 20
            // = 4820.
            const uint32_t* from =
                buffer.pixels() + static_cast<size_t>(area.top + y) * buffer.size().cx + area.left;
            changed = std::memcmp(from, m_backgroundBits + static_cast<size_t>(y) * size.cx,
                                  size.cx * 4u) != 0;
        }
    }
    // Stops here when the pixels are the same, so that an ordinary repaint does not redraw the
    // edit each time.
    if (!changed) return;
    if (size != m_backgroundSize || !m_backgroundBits) {
        m_backgroundBrush.reset();
        m_background.reset(CreateDib32(nullptr, size, &m_backgroundBits));
        m_backgroundSize = m_background ? size : Size{};
        // The old brush is already gone, so OnCtlColor falls back to white.
        if (!m_background) return;
    }
    for (int y = 0; y < size.cy; ++y) {
        const uint32_t* from =
            buffer.pixels() + static_cast<size_t>(area.top + y) * buffer.size().cx + area.left;
        std::memcpy(m_backgroundBits + static_cast<size_t>(y) * size.cx, from, size.cx * 4u);
    }
    m_backgroundBrush.reset(CreatePatternBrush(m_background.get()));
    InvalidateRect(m_native, nullptr, TRUE);
}

void CEdit::Event(const UiEvent& event) {
    switch (event.type) {
        case EventType::SetFocus:
            // The focus change comes back as EN_SETFOCUS, where OnCommand removes the cue and
            // tells the host.
            if (m_native && GetFocus() != m_native) ::SetFocus(m_native);
            break;
        default: CLabel::Event(event); break;
    }
}

void CEdit::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);  // the native window draws the text
    if (!m_native) PaintText(dc);
}

void CEdit::Rescale(int fromDpi, int toDpi) {
    CLabel::Rescale(fromDpi, toDpi);
    if (m_native && GetHost()) {
        SendMessageW(m_native, WM_SETFONT,
                     reinterpret_cast<WPARAM>(GetHost()->Fonts().Get(GetFont())), FALSE);
    }
    // An empty rectangle differs from any visible place, so SyncNativeWindow moves the window
    // again; until then CaptureBackground does nothing.
    m_placed = {};  // placed again at the next layout
}

}  // namespace zandor::ui
