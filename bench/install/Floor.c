// The floor of the installer benchmark: the least a Win32 program does to show one window.
#include "FloorWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE prev, PWSTR cmd, int show) {
    (void)prev;
    (void)cmd;
    return RunFloorWindow(instance, L"ZandorBenchFloor", L"ZandorBench floor", show);
}
