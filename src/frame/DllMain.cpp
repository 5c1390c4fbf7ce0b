#include <windows.h>

#include "frame/PluginState.h"
#include "frame/ProductProfile.h"

// Records the module only; the host's unload notification does the cleanup, never DllMain.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    auto& state = zandor::State();
    state.module = instance;
    if (reason == DLL_PROCESS_ATTACH && state.exitMessage == 0) {
        state.exitMessage = RegisterWindowMessageW(L"" ZANDOR_PROFILE_EXIT_MESSAGE);
    }
    return TRUE;
}
