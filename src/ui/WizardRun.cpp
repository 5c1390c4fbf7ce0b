#include "ui/WizardRun.h"

#include "frame/Handles.h"
#include "ui/MessageLoop.h"

namespace zandor::ui {

bool RunWizardWindow(WindowImplBase& window, const WizardRun& run, WizardWorker& worker,
                     bool& loopEnded, const std::function<void(HWND)>& created,
                     const std::function<void()>& ending) {
    // Readers reach the window's accessible object through COM: the thread is an apartment
    // before the window exists. A host that made it one already keeps its own.
    const ComScope com;
    HWND hwnd = window.Create(nullptr, run.title, run.style);
    if (!hwnd) return false;
    created(hwnd);
    // Shown only once dressed, so the window never flashes unplaced or without its icon.
    window.SetIcon(kWindowIconId);
    window.CenterWindow();
    window.ShowWindow(true, true);
    SetForegroundWindow(hwnd);
    ::SetFocus(hwnd);

    RunMessageLoop();

    loopEnded = true;
    ::ShowWindow(hwnd, SW_HIDE);
    worker.WaitDispatchingSent();
    // What the worker posted after the loop would reach a later window with this handle. A
    // quit found on the way belongs to the caller's loop.
    MSG msg;
    while (PeekMessageW(&msg, hwnd, run.firstWorkerMessage, run.lastWorkerMessage, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
    }
    ending();
    DestroyWindow(hwnd);
    return true;
}

}  // namespace zandor::ui
