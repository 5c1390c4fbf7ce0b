// The floor programs' one window: a registered class, a plain 590x467 window, a message loop
// until it is closed. Shared by the bare program and the NSIS floor plug-in.
#pragma once
#include <windows.h>

static LRESULT CALLBACK FloorProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// Returns the quit code, or 1 when the window could not be made.
static int RunFloorWindow(HINSTANCE instance, const wchar_t *cls, const wchar_t *title, int show) {
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = cls;
    if (!RegisterClassW(&wc)) return 1;
    HWND w = CreateWindowW(cls, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 590, 467,
                           NULL, NULL, instance, NULL);
    if (!w) return 1;
    ShowWindow(w, show);
    UpdateWindow(w);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
