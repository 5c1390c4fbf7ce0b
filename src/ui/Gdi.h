// Owned GDI and USER handles, and scope objects for every acquire/undo pair of painting.
#pragma once

#include <windows.h>

#include "ui/Geometry.h"
#include "frame/Unique.h"

namespace zandor::ui {

using UniqueBitmap = Unique<HBITMAP, &DeleteObject>;
using UniqueFont = Unique<HFONT, &DeleteObject>;
using UniqueBrush = Unique<HBRUSH, &DeleteObject>;
using UniqueRegion = Unique<HRGN, &DeleteObject>;
using UniqueDc = Unique<HDC, &DeleteDC>;
using UniqueIcon = Unique<HICON, &DestroyIcon>;

inline RECT ToRECT(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// BeginPaint/EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : m_window(window) { BeginPaint(window, &m_ps); }
    ~PaintScope() { EndPaint(m_window, &m_ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return m_ps.hdc; }
    Rect area() const { return FromRECT(m_ps.rcPaint); }

private:
    HWND m_window;
    PAINTSTRUCT m_ps{};
};

// SelectObject and its undo.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~SelectScope() {
        if (m_old) SelectObject(m_dc, m_old);
    }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// SaveDC plus a clip to one rectangle, undone by RestoreDC.
class ClipScope {
public:
    ClipScope(HDC dc, const Rect& clip) : m_dc(dc), m_saved(SaveDC(dc)) {
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    }
    ~ClipScope() { RestoreDC(m_dc, m_saved); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// GetDC/ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDc() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

}  // namespace zandor::ui
