// Prints the pixel density a DPI-aware program of this Wine prefix is given.
#include <windows.h>

#include <cstdio>

int main() {
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    std::printf("%d\n", GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    return 0;
}
