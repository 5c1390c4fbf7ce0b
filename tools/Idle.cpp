// Sleeps until killed: keeps a Wine session's desktop process alive between short programs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    for (;;) Sleep(INFINITE);
}
