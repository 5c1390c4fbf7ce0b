// The one message loop of the toolkit: filters first, then dispatch, until quit.
#pragma once

#include <windows.h>

#include <functional>

namespace zandor::ui {

enum class LoopEnd {
    Quit,     // WM_QUIT arrived; `code` is its exit code
    Stopped,  // `stop` answered true
    Failed,   // GetMessage failed
};

struct LoopResult {
    LoopEnd end;
    int code = 0;
};

// Queued messages of a skinned window or its children meet its filters first; `stop` is polled.
LoopResult RunMessageLoop(const std::function<bool()>& stop = {});

// The filter step alone: true when a filter handled the message.
bool PreTranslate(const MSG& msg);

}  // namespace zandor::ui
