// The pixel density a window should be drawn at.
#pragma once

#include <windows.h>

namespace zandor::ui {

// 96 unless the process is DPI-aware; then the best density the system reports for the window.
int WindowDpi(HWND window);

}  // namespace zandor::ui
