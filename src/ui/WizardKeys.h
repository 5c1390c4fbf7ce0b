// Keyboard tests that both wizards' message filters make.
#pragma once

#include <windows.h>

#include "ui/Edit.h"

namespace zandor::ui {

inline bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

inline bool IsCharMessage(UINT message) {
    return message == WM_CHAR || message == WM_SYSCHAR;
}

// Plain keys and characters that type into `edit` while its native window has the focus.
inline bool IsTypingInto(const CEdit* edit, UINT message) {
    return (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) && edit &&
           edit->NativeWindow() && GetFocus() == edit->NativeWindow();
}

}  // namespace zandor::ui
