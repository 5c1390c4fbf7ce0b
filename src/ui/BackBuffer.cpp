/*
 * Owns a window-sized bitmap whose pixels GDI and plain memory writes share. Resize replaces
 * bitmap, pixel pointer and size together, and Clear trusts that size for its bounds.
 */
#include "ui/BackBuffer.h"

#include <cstring>

namespace zandor::ui {

HBITMAP CreateDib32(HDC dc, Size size, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes row 0 the top one, which the row arithmetic in Clear relies on.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = bitmap ? static_cast<uint32_t*>(memory) : nullptr;
    return bitmap;
}

bool CBackBuffer::Resize(Size size) {
    if (size == m_size && m_memory) return true;
    m_memory = MemoryDc();
    // The old pointer belongs to the bitmap just replaced; with the size zeroed too, Clear does
    // nothing after a failed or empty resize.
    m_pixels = nullptr;
    m_size = {};
    if (size.cx <= 0 || size.cy <= 0) return true;
    uint32_t* bits = nullptr;
    m_memory = MemoryDc(nullptr, UniqueBitmap(CreateDib32(nullptr, size, &bits)));
    if (!m_memory) return false;
    m_pixels = bits;
    m_size = size;
    std::memset(m_pixels, 0, static_cast<size_t>(size.cx) * size.cy * 4);
    return true;
}

void CBackBuffer::Clear(const Rect& area) {
    const Rect r = area.Intersect({0, 0, m_size.cx, m_size.cy});
    if (r.Empty()) return;
    // GDI may still hold batched drawing, which would otherwise land on top of the cleared pixels.
    GdiFlush();
    for (int y = r.top; y < r.bottom; ++y) {
        std::memset(m_pixels + static_cast<size_t>(y) * m_size.cx + r.left, 0,
                    static_cast<size_t>(r.Width()) * 4);
    }
}

}  // namespace zandor::ui
