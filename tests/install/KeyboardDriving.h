// Keys as a user gives them to a wizard: to the window that has the keyboard focus on
// the wizard's thread, which is the native edit while it has it. Works with either wizard's
// driver (Ask runs on the window's thread, Settle works off the queue).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/WindowImplBase.h"

namespace installtest {

template <class D>
HWND KeyTarget(D& d) {
    return d.Ask([] { return GetFocus(); }).value_or(nullptr);
}

// A key-down and its key-up, with Shift held on the wizard's thread while they are read.
template <class D>
void Press(D& d, WPARAM key, bool shift = false) {
    auto hold = [](bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    };
    if (shift) d.Ask([&] { hold(true); });
    HWND target = KeyTarget(d);
    if (!target) target = d.hwnd();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    d.Settle();
    if (shift) d.Ask([&] { hold(false); });
}

// The name of the control with the toolkit's focus, "" for none.
template <class D>
std::u16string FocusName(D& d, zandor::ui::WindowImplBase& window) {
    return d.Ask([&] {
                auto* focus = window.Host().Focus();
                return focus ? focus->GetName() : std::u16string();
            })
        .value_or(u"<gone>");
}

// The focus after each of `count` presses of Tab (Shift+Tab when `back`).
template <class D>
std::vector<std::u16string> TabWalk(D& d, zandor::ui::WindowImplBase& window, int count,
                                    bool back = false) {
    std::vector<std::u16string> seen;
    for (int i = 0; i < count; ++i) {
        Press(d, VK_TAB, back);
        seen.push_back(FocusName(d, window));
    }
    return seen;
}

}  // namespace installtest
