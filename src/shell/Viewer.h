// Finding a running instance of the product's viewer.
#pragma once

#include <windows.h>

#include "frame/ProductProfile.h"

namespace zandor {

// Process id of a running ZANDOR_PROFILE_VIEWER (name compared without case), or 0.
DWORD FindRunningViewer();

}  // namespace zandor
