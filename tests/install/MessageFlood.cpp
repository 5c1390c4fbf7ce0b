// Another process's view of a wizard: sends every registered message id to one window with
// made-up parameters, as a careless or hostile program could.
// usage: MessageFlood.exe WINDOW (decimal). Exit code 0: the window still answered afterwards;
// 1: it did not; 2: bad use.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
    if (!IsWindow(window)) return 2;
    // In turn: a pointer-looking value, a small one, and the first token a guess would try.
    const WPARAM params[][2] = {{0x41414141, 0x41414141}, {1, 0x41414141}, {0, 0x10}};
    for (UINT message = 0xC000; message <= 0xFFFF; ++message) {
        const auto& p = params[message % 3];
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window, message, p[0], static_cast<LPARAM>(p[1]), SMTO_ABORTIFHUNG,
                            2000, &answer);
    }
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) ? 0 : 1;
}
