// The process-wide record every export works on. Zero at load, never freed.
#pragma once

#include <atomic>

#include "frame/PluginApi.h"

namespace zandor {

// Members that a wizard's worker reads while the host's thread writes are atomics.
struct PluginState {
    HINSTANCE module = nullptr;
    UINT exitMessage = 0;

    std::atomic<stack_t**> stackTop{nullptr};
    std::atomic<int> stringSize{0};
    std::atomic<extra_parameters*> extra{nullptr};
    // The host's variables ($0 ... $LANGUAGE), each of string size units; they live as long
    // as the installer.
    std::atomic<wchar_t*> variables{nullptr};

    // The open install wizard's window, so GetCallbackWnd needs no window class.
    std::atomic<HWND> installWindowHandle{nullptr};

    std::atomic<int> setupSlot{0};
    std::atomic<int> setupPostSlot{0};
    std::atomic<int> uninstallSlot{0};
    std::atomic<int> repairSlot{0};
    std::atomic<int> offerInstallSlot{0};
    std::atomic<int> rightToLeft{0};
};

PluginState& State();

}  // namespace zandor
