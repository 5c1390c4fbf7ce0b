// Keyboard tests that both wizards' message filters make, and the rules each wizard gives them.
#pragma once

#include <windows.h>

#include "ui/Edit.h"

namespace zandor::ui {

// Escape always passes unhandled, so it never reaches the close of the default filter; F4
// and Space (outside `typingEdit`) never reach a control.
struct WizardKeyRules {
    const char16_t* typingEdit;  // plain Space types into this edit while it has the focus
    bool blockTab;               // Tab never moves the focus
    bool filterChars;            // characters meet the key rules too, Enter's included
};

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
