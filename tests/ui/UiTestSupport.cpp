/*
 * Puts windows on the real screen and checks the pixels that come back. Message pumping lets a
 * window paint, a GDI copy of the screen gives plain colour values, and a shot is accepted once
 * two successive copies agree or the tries run out; it is then written as a PNG whose path goes
 * into the test's properties. The checks at the end work on such a shot alone, comparing it with
 * measured text or decoded artwork. Window calls and pumping belong on the same thread, since the
 * pump serves only its own thread's queue.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include "PngFixture.h"
#include "frame/Text.h"
#include "frame/Wide.h"
#include "ui/MessageLoop.h"
#include "ui/Option.h"
#include "ui/SkinPackage.h"

namespace zandor::ui::test {

std::string Narrow(std::u16string_view text) {
    return ToUtf8(text);
}

// Records the notification before the base class handles it, so an entry shows the state on
// arrival, even if handling changes it. The strings are copied, so entries don't depend on the
// sender living on; a null sender is stored as an empty name.
void TestWindow::Notify(Notification& n) {
    SeenNotification s{std::u16string(n.type), n.sender ? n.sender->GetName() : u"", n.point};
    if (auto* option = dynamic_cast<COption*>(n.sender)) s.selectedAtNotify = option->IsSelected();
    seen.push_back(s);
    WindowImplBase::Notify(n);
}

// The flag, not the vector's size, selects the test's bytes, so an empty package can be supplied
// too. The view borrows m_bytes and goes stale if UseSkinBytes is called again.
std::optional<ByteView> TestWindow::SkinBytes() const {
    if (!m_useBytes) return WindowImplBase::SkinBytes();
    return ByteView{m_bytes.data(), m_bytes.size()};
}

// The queue is drained at least once, even for 0 ms. The signed difference keeps the deadline
// right when the tick count wraps: an end of 5 seen from 0xFFFFFFFB still leaves 10 ms.
void Pump(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the test to see
                return;
            }
            // A message the filters consumed must not be dispatched as well, or it would be
            // handled twice.
            if (PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

std::vector<uint32_t> CaptureScreen(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so row y starts at index y * w, the layout
    // Shot::At relies on.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    // GDI may batch drawing calls; flushing finishes the copy before the bits are read directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // The top byte of a 32-bit screen copy carries no colour, so it is cleared to let pixels
    // compare equal to 0x00RRGGBB values.
    for (size_t i = 0; i < out.size(); ++i) out[i] = p[i] & 0xFFFFFF;
    // The bitmap has to be deselected before it can be deleted, and its bits must not be read
    // after that.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

// An existing picture of the same name is overwritten. The path is returned even if the file could
// not be created. The name is widened character by character, so it should be plain ASCII.
std::string SaveScreenshot(const std::string& name, const std::vector<uint32_t>& rgb, int width,
                           int height) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.find_last_of(L'\\')) + L"\\ui-screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + L"\\" + std::wstring(name.begin(), name.end()) + L".png";
    std::vector<uint32_t> argb(rgb.size());
    // Captured pixels have a zero top byte, which as alpha would make the whole picture
    // transparent.
    for (size_t i = 0; i < rgb.size(); ++i) argb[i] = 0xFF000000u | rgb[i];
    const auto png = EncodePng(argb, width, height);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
        CloseHandle(file);
    }
    return ToUtf8(FromWide(path.c_str()));
}

namespace {

// Fills with the COLORREF kept in the window's user data. That order is 0x00BBGGRR, while captures
// are 0x00RRGGBB: pure red is 0x0000FF here and 0xFF0000 in a shot.
LRESULT CALLBACK SolidProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

SolidWindow::SolidWindow(const RECT& place, COLORREF color) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SolidProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZandorUiTestSolid";
    // For a second window the class already exists and this call fails harmlessly; the first
    // registration goes on serving.
    RegisterClassW(&wc);
    m_hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"ZandorUiTestSolid", L"solid",
                             WS_POPUP, place.left, place.top, place.right - place.left,
                             place.bottom - place.top, nullptr, nullptr, wc.hInstance, nullptr);
    // The colour must be in place before the window is shown, because the first paint reads it.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hwnd);
}

SolidWindow::~SolidWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
}

Shot Take(HWND hwnd, const std::string& name) {
    // Above any window another test program may show meanwhile.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Shot s;
    GetWindowRect(hwnd, &s.place);
    // X shows changes late on a busy machine: wait until the picture holds still.
    std::vector<uint32_t> last;
    // At most 20 rounds of 100 ms, about two seconds of pumping. The first round has nothing to
    // match, so a still window takes two; if the picture never settles, the last capture is used.
    for (int i = 0; i < 20; ++i) {
        Pump(100);
        UpdateWindow(hwnd);
        s.pixels = CaptureScreen(s.place);
        if (s.pixels == last) break;
        last = s.pixels;
    }
    const std::string path =
        SaveScreenshot(name, s.pixels, s.place.right - s.place.left, s.place.bottom - s.place.top);
    testing::Test::RecordProperty(name, path);
    return s;
}

Shot TakeShown(HWND window, const std::string& name, uint32_t behindRgb) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(window, &r);
    // A single pixel: edges 100 and 301 give 200 to 201.
    const RECT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2, (r.left + r.right) / 2 + 1,
                      (r.top + r.bottom) / 2 + 1};
    // Black is a window X has mapped but Wine has not painted yet.
    for (int i = 0; i < 200; ++i) {
        const uint32_t seen = CaptureScreen(middle)[0];
        if (seen != behindRgb && seen != 0) break;
        Pump(50);
    }
    return Take(window, name);
}

// The mode is stored before ApplyMode, which gets no argument. A failed Create returns before any
// step that needs the window.
bool OpenAsAsked(CCommMessageBox& box, HWND owner, int mode, const std::u16string& text) {
    if (!box.Create(owner, L"", 0x96C80000)) return false;
    box.CenterWindow();
    box.m_iMode = mode;
    box.ApplyMode();
    box.SetTip(text);
    return true;
}

Pixmap Artwork(const char* entry) {
    auto bytes = SkinResourceBytes(ToolkitModule(), 105);
    EXPECT_TRUE(bytes);
    auto skin = CSkinPackage::Open(*bytes, nullptr);
    auto png = skin->Zip().Read(entry);
    EXPECT_TRUE(png);
    return *DecodePng(png->data(), png->size());
}

// Measures the line with the host's own font, then looks for the leftmost and rightmost dark
// columns in the box. The box is in window coordinates and must lie within the shot, as Shot::At
// does no bounds check.
testing::AssertionResult CentredTextIsWhole(const Shot& shot, const CControlHost& host,
                                            const Rect& box, std::u16string_view text, int font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, host.Fonts().Get(font));
    SIZE extent{};
    GetTextExtentPoint32W(dc, AsWide(text.data()), static_cast<int>(text.size()), &extent);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (extent.cx > box.Width()) {
        return testing::AssertionFailure()
               << "the line is " << extent.cx << " pixels wide, the box " << box.Width();
    }
    int first = -1, last = -1;
    for (int x = box.left; x < box.right; ++x) {
        for (int y = box.top; y < box.bottom; ++y) {
            // The low byte is blue; below 0x60 counts as ink, so the text must be dark on a
            // lighter ground. One such pixel settles the column.
            if ((shot.At(x, y) & 0xFF) < 0x60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    // Box 10 to 110 and a 60 pixel line give start 30. With an average width of 8 and a maximum of
    // 16, the first ink must fall in 29 to 34 and the last at 74 or later.
    const int start = box.left + (box.Width() - extent.cx) / 2;
    // The first glyph inks near its cell's left edge; the last one somewhere in its cell.
    if (first < start - 1 || first > start + tm.tmAveCharWidth / 2 ||
        last < start + extent.cx - tm.tmMaxCharWidth) {
        return testing::AssertionFailure() << "ink from " << first << " to " << last
                                           << ", the whole line from " << start << " to "
                                           << start + extent.cx;
    }
    return testing::AssertionSuccess();
}

int ArtMismatches(const Shot& shot, const Pixmap& art, Point at, int* opaque) {
    int wrong = 0, compared = 0;
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const uint32_t p = art.pixels[static_cast<size_t>(y) * art.width + x];
            // Partly transparent pixels blend with what lies beneath, so their screen colour can't
            // be predicted from the artwork alone.
            if ((p >> 24) != 0xFF) continue;
            ++compared;
            wrong += shot.At(at.x + x, at.y + y) != (p & 0xFFFFFF);
        }
    }
    // Lets the caller tell a perfect match from artwork with no opaque pixel, since both return 0.
    if (opaque) *opaque = compared;
    return wrong;
}

}  // namespace zandor::ui::test
