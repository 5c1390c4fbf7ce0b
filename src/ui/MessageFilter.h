// Sees each queued message of a window and of its children before dispatch.
#pragma once

#include <windows.h>

namespace zandor::ui {

class IMessageFilterUI {
public:
    // Setting `handled` keeps the message from being dispatched.
    virtual LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

}  // namespace zandor::ui
