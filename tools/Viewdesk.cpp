// A stand-in for the product's viewer: one top-level window that quits on the exit request
// and records, in the file named by its command line, that it started and why it quit.
#include <windows.h>

#include <string>

#include "frame/ProductProfile.h"

namespace {

// Stays zero if registration fails; zero is also WM_NULL, so WindowProc tests for it before
// treating a message as the exit request.
UINT g_exitMessage = 0;
std::wstring g_record;

void Record(const char* line) {
    // Append access puts each line after what earlier runs left, and OPEN_ALWAYS creates a missing
    // file. If opening fails, the line is dropped silently.
    HANDLE file = CreateFileW(g_record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_exitMessage && g_exitMessage != 0) {
        Record(wParam == 0 && lParam == 0 ? ZANDOR_PROFILE_EXIT_MESSAGE "\n"
                                          : ZANDOR_PROFILE_EXIT_MESSAGE " with arguments\n");
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_DESTROY) {
        // Exit code 3 marks a window destroyed without the exit request, which exits with 0;
        // nothing is recorded here.
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    g_record = commandLine;
    // A quoted "a b" has 5 characters, so substr(1, 3) leaves a b. The size check keeps size() - 2
    // from wrapping.
    if (g_record.size() >= 2 && g_record.front() == L'"')
        g_record = g_record.substr(1, g_record.size() - 2);
    g_exitMessage = RegisterWindowMessageW(L"" ZANDOR_PROFILE_EXIT_MESSAGE);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ViewdeskTestWindow";
    if (!RegisterClassW(&windowClass)) return 4;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Viewdesk", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 5;
    // Written only once the window exists, so this line implies the window was created.
    Record("started\n");

    MSG message;
    BOOL got;
    // GetMessageW returns 0 for WM_QUIT but -1 on error, so a plain truth test would dispatch an
    // unfilled message.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return 6;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
