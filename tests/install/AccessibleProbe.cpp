// A screen reader in another process, for the accessibility tests.
// usage: AccessibleProbe.exe WINDOW tree: writes the client's children, one line each (UTF-8).
//        AccessibleProbe.exe WINDOW toggle ID: runs the child's default action and waits for its
//        state-change event.
// Exit code 0: done; 1: the object or the event did not come; 2: bad use.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "AccessibleReader.h"

namespace {

// Reads or operates the client object of another process's window through COM. wmain checks the
// arguments and fetches the object, then either writes one line per child or runs a default action
// and pumps messages until OnEvent sets g_changed. These globals carry the target and the result
// between the two, since a WinEvent callback has no user parameter. Both run on the same thread,
// so no lock is needed.
HWND g_window = nullptr;
long g_child = 0;
bool g_changed = false;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (event == EVENT_OBJECT_STATECHANGE && window == g_window && object == OBJID_CLIENT &&
        child == g_child) {
        g_changed = true;
    }
}

void WriteUtf8(const std::wstring& text) {
    // The first call measures and the second converts. The length is passed explicitly, so no
    // terminator is counted or written, and an empty text gives size 0 and no output.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    g_window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
    const std::wstring mode = argv[2];
    if (!IsWindow(g_window)) return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(g_window, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        return 1;
    }
    int code = 0;
    if (mode == L"tree") {
        for (const auto& node : installtest::ReadChildren(object))
            WriteUtf8(DescribeNode(node) + L"\n");
    } else if (mode == L"toggle" && argc > 3) {
        g_child = std::wcstol(argv[3], nullptr, 10);
        DWORD process = 0;
        GetWindowThreadProcessId(g_window, &process);
        // Hooked after g_child is set and before the action runs, so a quick event is neither
        // missed nor compared with the wrong child. An out-of-context hook delivers through this
        // thread's message loop, which is why the wait below must pump.
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE,
                                             nullptr, OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
        code = object->accDoDefaultAction(installtest::ChildId(g_child)) == S_OK ? 0 : 1;
        const ULONGLONG end = GetTickCount64() + 5000;
        while (code == 0 && !g_changed && GetTickCount64() < end) {
            // The 50 ms limit lets the loop look at the 5 second deadline even when no message
            // arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        if (!g_changed) code = 1;
        UnhookWinEvent(hook);
    } else {
        code = 2;
    }
    object->Release();
    fflush(stdout);
    CoUninitialize();
    return code;
}
