#include "frame/ScriptCallback.h"

#include "frame/PluginState.h"

namespace zandor {

void RunScriptCallback(int slot, HWND window) {
    extra_parameters* extra = State().extra.load();
    if (!extra || !extra->ExecuteCodeSegment) return;
    // The host counts code positions from 0; slots hold them counted from 1.
    extra->ExecuteCodeSegment(slot - 1, window);
}

}  // namespace zandor
