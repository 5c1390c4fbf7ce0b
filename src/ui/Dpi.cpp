/*
 * Asks for the density from the newest source first and falls back to older ones: per window, per
 * monitor, then the screen DC. Lookup finds the newer entries at run time, so the program also
 * starts where they do not exist. A missing entry or a zero answer moves on to the next source.
 */
#include "ui/Dpi.h"

#include "frame/SystemLibrary.h"
#include "ui/Gdi.h"
#include "ui/LayoutScale.h"

namespace zandor::ui {
namespace {

template <class Fn>
Fn Lookup(const wchar_t* module, const char* name) {
    HMODULE m = GetModuleHandleW(module);
    if (!m) m = LoadSystemLibrary(module);
    // A missing module or entry gives null, which WindowDpi tests before each call.
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

}  // namespace

int WindowDpi(HWND window) {
    if (!IsProcessDPIAware()) return kBaseDpi;
    // Newer systems know the density per monitor; older ones only the system's.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    if (auto perWindow = Lookup<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow")) {
        if (const UINT dpi = perWindow(window)) return static_cast<int>(dpi);
    }
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (auto perMonitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor")) {
        UINT x = 0, y = 0;
        if (SUCCEEDED(perMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y)) &&
            x) {
            return static_cast<int>(x);
        }
    }
    WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.dc(), LOGPIXELSX);
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace zandor::ui
