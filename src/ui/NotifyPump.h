// Routes notifications to handlers through a table of (type, handler) kept by each window.
#pragma once

#include <string_view>

#include "ui/Notification.h"

namespace zandor::ui {

template <class Window>
struct NotifyRoute {
    std::u16string_view type;
    void (Window::*handler)(Notification& n);
};

class CNotifyPump {
protected:
    // True when a route for the notification's type ran its handler.
    template <class Window, size_t N>
    static bool Route(Window& window, const NotifyRoute<Window> (&routes)[N], Notification& n) {
        for (const auto& route : routes) {
            if (route.type == n.type) {
                (window.*route.handler)(n);
                return true;
            }
        }
        return false;
    }

    ~CNotifyPump() = default;
};

}  // namespace zandor::ui
