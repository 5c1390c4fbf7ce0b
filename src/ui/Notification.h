// What a control tells its window ("click", "selectchanged", "dropdown"), and who listens.
#pragma once

#include <windows.h>

#include <string_view>

#include "ui/Geometry.h"

namespace zandor::ui {

class CControl;

struct Notification {
    std::u16string_view type;
    CControl* sender = nullptr;
    Point point;  // the mouse, in window coordinates
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual void Notify(Notification& n) = 0;

protected:
    ~INotifyUI() = default;
};

}  // namespace zandor::ui
