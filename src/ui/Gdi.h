// Owned GDI and USER handles, and scope objects for every acquire/undo pair of painting.
#pragma once

#include <windows.h>

#include <utility>

#include "ui/Geometry.h"
#include "frame/Unique.h"

namespace zandor::ui {

using UniqueBitmap = Unique<HBITMAP, &DeleteObject>;
using UniqueFont = Unique<HFONT, &DeleteObject>;
using UniqueBrush = Unique<HBRUSH, &DeleteObject>;
using UniqueRegion = Unique<HRGN, &DeleteObject>;
using UniqueIcon = Unique<HICON, &DestroyIcon>;

// A memory DC with one bitmap selected into it. The DC's own bitmap goes back in before
// either is deleted: a bitmap still selected into a DC cannot be deleted.
template <class Gdi>
class BasicMemoryDc {
public:
    using Dc = Unique<HDC, Gdi::DeleteDc>;
    using Bitmap = Unique<HBITMAP, Gdi::DeleteBitmap>;

    BasicMemoryDc() = default;
    // Compatible with `like` (null: the screen). Empty when the DC or the bitmap is missing.
    BasicMemoryDc(HDC like, Bitmap bitmap) : m_bitmap(std::move(bitmap)) {
        if (!m_bitmap) return;
        m_dc.reset(Gdi::CreateDc(like));
        if (m_dc) m_old = Gdi::Select(m_dc.get(), m_bitmap.get());
    }
    ~BasicMemoryDc() { Deselect(); }
    BasicMemoryDc(BasicMemoryDc&& other) noexcept
        : m_bitmap(std::move(other.m_bitmap)),
          m_dc(std::move(other.m_dc)),
          m_old(std::exchange(other.m_old, nullptr)) {}
    BasicMemoryDc& operator=(BasicMemoryDc&& other) noexcept {
        if (this != &other) {
            Deselect();
            m_dc = std::move(other.m_dc);
            m_bitmap = std::move(other.m_bitmap);
            m_old = std::exchange(other.m_old, nullptr);
        }
        return *this;
    }
    BasicMemoryDc(const BasicMemoryDc&) = delete;
    BasicMemoryDc& operator=(const BasicMemoryDc&) = delete;

    explicit operator bool() const { return m_old != nullptr; }
    HDC dc() const { return m_dc.get(); }
    HBITMAP bitmap() const { return m_bitmap.get(); }

private:
    void Deselect() {
        if (m_old) Gdi::Select(m_dc.get(), std::exchange(m_old, nullptr));
    }

    // The DC goes first, then the bitmap it held.
    Bitmap m_bitmap;
    Dc m_dc;
    HGDIOBJ m_old = nullptr;
};

struct SystemGdi {
    static constexpr auto CreateDc = &CreateCompatibleDC;
    static constexpr auto Select = &SelectObject;
    static constexpr auto DeleteDc = &DeleteDC;
    static constexpr auto DeleteBitmap = &DeleteObject;
};
using MemoryDc = BasicMemoryDc<SystemGdi>;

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
