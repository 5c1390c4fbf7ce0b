// Running a stored script function on the calling thread.
#pragma once

#include <windows.h>

namespace zandor {

// Calls the host's code-segment runner with (slot - 1, window) and waits for it; an unset
// slot (0) reaches the host as -1. Does nothing before Init.
void RunScriptCallback(int slot, HWND window);

}  // namespace zandor
