/*
 * Posts the registered exit message without waiting for any window.
 */
#include "frame/ExitRequest.h"

#include <windows.h>

#include "frame/PluginState.h"

namespace zandor {

void BroadcastExitRequest() {
    // Zero means nothing was registered; posting it would broadcast WM_NULL.
    if (const UINT exitMessage = State().exitMessage) PostMessageW(HWND_BROADCAST, exitMessage, 0, 0);
}

}  // namespace zandor
