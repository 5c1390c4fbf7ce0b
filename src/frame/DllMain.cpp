#include <windows.h>

#include "frame/PluginState.h"

// Records the module only; the host's unload notification does the cleanup, never DllMain.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    auto& state = zandor::State();
    state.module = instance;
    if (reason == DLL_PROCESS_ATTACH && state.exitMessage == 0) {
        state.exitMessage = RegisterWindowMessageW(L"ZOZ_AVER_IZOZURE");
    }
    return TRUE;
}
