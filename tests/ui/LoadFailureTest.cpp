// A window whose skin cannot be loaded shows the error box and ends its process with code 1.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "frame/Handles.h"

namespace {

// Carries the process to look for into the window enumeration and the box found back out. `box`
// stays null until there is a match.
struct Seen {
    DWORD process;
    HWND box = nullptr;
};

// Callback for EnumWindows; returning FALSE ends the enumeration at the first match. #32770 is the
// window class of system dialogs, message boxes included. The process id is compared too, because
// another program may have a box with the same title open.
BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
    auto* seen = reinterpret_cast<Seen*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[32] = {}, title[32] = {};
    GetClassNameW(hwnd, cls, 32);
    GetWindowTextW(hwnd, title, 32);
    if (pid == seen->process && std::wstring(cls) == L"#32770" &&
        std::wstring(title) == L"Duilib") {
        seen->box = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Looks for the static control that shows an icon. The control type is a number in the low bits of
// the style, not a flag, so it is masked out and compared as a whole.
BOOL CALLBACK FindIcon(HWND child, LPARAM param) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(param) = child;
        return FALSE;
    }
    return TRUE;
}

// Returns w * h pixels row by row from the top, in one of two ways: with an icon it draws that
// icon over `background` and ignores the source, without one it copies the source from x, y.
std::vector<uint32_t> Pixels(HDC source, int x, int y, int w, int h, HICON icon,
                             COLORREF background) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so pixel (x, y) is at index y * w + x. With
    // 32 bits per pixel the rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    if (icon) {
        HBRUSH brush = CreateSolidBrush(background);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    } else {
        BitBlt(dc, 0, 0, w, h, source, x, y, SRCCOPY);
    }
    // GDI may still hold the drawing calls in a batch; they have to be carried out before the bits
    // are read directly. The top byte is then masked off, as it is no part of the colour.
    GdiFlush();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return out;
}

// Whether the screen shows `icon`: each pixel it covers (same on black and white) matches.
bool ShowsIcon(const RECT& screen, HICON icon) {
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    HDC dc = GetDC(nullptr);
    const auto shown = Pixels(dc, screen.left, screen.top, w, h, nullptr, 0);
    ReleaseDC(nullptr, dc);
    const auto onBlack = Pixels(nullptr, 0, 0, w, h, icon, RGB(0, 0, 0));
    const auto onWhite = Pixels(nullptr, 0, 0, w, h, icon, RGB(255, 255, 255));
    size_t covered = 0, same = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Where the background shows through, the two drawings differ, and what the screen has
        // there depends on the dialog's colour. Such pixels are left out of the comparison.
        if (onBlack[i] != onWhite[i]) continue;
        ++covered;
        same += shown[i] == onBlack[i];
    }
    // The first condition rules out an icon that drew next to nothing, for which zero matches out
    // of zero would pass. For 32 by 32 pixels at least 257 of 1024 must be covered.
    return covered > shown.size() / 4 && same == covered;
}

// The probe is expected in the folder of the test program, whatever the current directory is.
std::wstring ProbePath() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"ui_broken_skin_probe.exe";
}

// What one run of the probe showed. If `started` is false the other fields only hold their
// defaults, and an exit code of 0 means nothing.
struct Outcome {
    bool started = false;
    std::wstring text;
    bool errorIcon = false;
    bool warningIcon = false;  // a check that the icon comparison can tell icons apart
    DWORD exitCode = 0;
};

Outcome RunProbe(const wchar_t* which) {
    Outcome out;
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
    // line, so it is given the string's own buffer and not a constant.
    std::wstring command = L"\"" + ProbePath() + L"\" " + which;
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        return out;
    }
    const zandor::ProcessHandles probe(pi);
    out.started = true;
    Seen seen{probe.id};
    // Waits up to about 10 seconds, 200 rounds of 50 ms, for the box. The wait on the process
    // doubles as the pause between rounds and ends the loop early if the probe exits without a
    // box.
    for (int i = 0; i < 200 && !seen.box; ++i) {
        if (WaitForSingleObject(probe.process.get(), 50) == WAIT_OBJECT_0) break;
        EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&seen));
    }
    if (seen.box) {
        wchar_t text[128] = {};
        GetDlgItemTextW(seen.box, 0xFFFF, text, 128);
        out.text = text;
        HWND iconControl = nullptr;
        EnumChildWindows(seen.box, &FindIcon, reinterpret_cast<LPARAM>(&iconControl));
        if (iconControl) {
            // Above windows that other test programs may show meanwhile; then let it paint.
            SetWindowPos(seen.box, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Sleep(300);
            RECT r{};
            GetWindowRect(iconControl, &r);
            out.errorIcon = ShowsIcon(r, LoadIconW(nullptr, IDI_ERROR));
            out.warningIcon = ShowsIcon(r, LoadIconW(nullptr, IDI_WARNING));
        }
        // Answers the box as a click on OK would. Posting returns at once, so the timed wait below
        // stays in charge if the probe hangs.
        PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
    }
    if (WaitForSingleObject(probe.process.get(), 10000) != WAIT_OBJECT_0) {
        // The code 99 is neither of the results the tests expect, so a probe that had to be ended
        // cannot pass for one that finished.
        TerminateProcess(probe.process.get(), 99);
        WaitForSingleObject(probe.process.get(), 5000);
    }
    GetExitCodeProcess(probe.process.get(), &out.exitCode);
    return out;
}

TEST(LoadFailure, ErrorBoxThenExitCode1) {
    for (const wchar_t* which :
         {L"missing-package", L"unreadable-package", L"missing-layout", L"zip-bomb-package"}) {
        SCOPED_TRACE(testing::Message() << std::string(which, which + wcslen(which)));
        const Outcome o = RunProbe(which);
        ASSERT_TRUE(o.started);
        EXPECT_EQ(o.text, L"\u52A0\u8F7D\u8D44\u6E90\u6587\u4EF6\u5931\u8D25");  // 加载资源文件失败
        EXPECT_TRUE(o.errorIcon);
        // The same comparison must say no for the warning icon; otherwise the match above would
        // prove nothing.
        EXPECT_FALSE(o.warningIcon);
        EXPECT_EQ(o.exitCode, 1u);
    }
}

TEST(LoadFailure, TheSameProgramWithItsGoodPackageShowsNoBox) {
    const Outcome o = RunProbe(L"good");
    // Needed before the two checks below, since an Outcome that never started also has an empty
    // text and exit code 0.
    ASSERT_TRUE(o.started);
    EXPECT_TRUE(o.text.empty());
    EXPECT_EQ(o.exitCode, 0u);
}

}  // namespace
