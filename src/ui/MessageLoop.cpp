/*
 * Pumps the thread's message queue, offering each message to its window's host before normal
 * dispatch.
 */
#include "ui/MessageLoop.h"

#include "ui/ControlHost.h"

namespace zandor::ui {

bool PreTranslate(const MSG& msg) {
    CControlHost* host = CControlHost::ForWindow(msg.hwnd);
    return host && host->FilterMessage(msg);
}

LoopResult RunMessageLoop(const std::function<bool()>& stop) {
    MSG msg;
    // Tested only between messages: GetMessageW blocks, so a changed answer takes effect after the
    // next message.
    while (!(stop && stop())) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW reports an error as -1, which a plain truth test would take for a message.
        if (got == -1) return {LoopEnd::Failed};
        if (got == 0) return {LoopEnd::Quit, static_cast<int>(msg.wParam)};
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return {LoopEnd::Stopped};
}

}  // namespace zandor::ui
