// The off-screen 32-bit picture of a window: painted in parts, copied to the screen whole.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Gdi.h"

namespace zandor::ui {

class CBackBuffer {
public:
    CBackBuffer() = default;
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // Keeps the pixels when the size is unchanged; false when GDI is out of memory.
    bool Resize(Size size);
    HDC dc() const { return m_memory.dc(); }
    Size size() const { return m_size; }
    // Top-down rows of premultiplied 0xAARRGGBB; call GdiFlush() after GDI drew on them.
    uint32_t* pixels() const { return m_pixels; }
    // Transparent black: what shows where no control paints.
    void Clear(const Rect& area);

private:
    MemoryDc m_memory;
    uint32_t* m_pixels = nullptr;
    Size m_size;
};

// A 32-bit top-down DIB section; `bits` receives its pixels.
HBITMAP CreateDib32(HDC dc, Size size, uint32_t** bits);

}  // namespace zandor::ui
