// Finding a running instance of the product's viewer.
#pragma once

#include <windows.h>

namespace zandor {

// Process id of a running "Viewdesk.exe" (name compared without case), or 0.
DWORD FindRunningViewer();

}  // namespace zandor
