// The NSIS floor of the installer benchmark: the least a plug-in does to show one window from
// the host's .onGUIInit. Built twice: as is, and padded to the size of ZandorSetup.dll with
// incompressible bytes (PAD_FILE), so the difference between the two is the cost of size alone.
#include "FloorWindow.h"

#ifdef PAD_FILE
// Read-only data the loader maps like any other section; nothing reads it.
__asm__(".section .rdata$pad,\"dr\"\n"
        ".incbin \"" PAD_FILE "\"\n"
        ".text\n");
#endif

static HINSTANCE g_instance;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    return TRUE;
}

// The host's calling convention for an export: parent window, string size, variables, stack,
// extra parameters; none of them is needed here.
__declspec(dllexport) void __cdecl Show(HWND parent, int size, void *vars, void **stack, void *extra) {
    (void)parent;
    (void)size;
    (void)vars;
    (void)stack;
    (void)extra;
    RunFloorWindow(g_instance, L"ZandorBenchNsisFloor", L"ZandorBench NSIS floor", SW_SHOW);
}
