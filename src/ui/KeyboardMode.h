// Keyboard mode: what the skinned windows do for a user who relies on the keyboard or a
// screen reader. Off, the windows keep their own key rules, which keep a stray key from
// clicking a focused button.
#pragma once

#include <windows.h>

namespace zandor::ui {

class CControl;
class CControlHost;

// The system's keyboard preference or screen-reader flag is on.
bool SystemPrefersKeyboard();

// The keys keyboard mode takes over, as key-downs, key-ups or characters; Alt combinations
// are none of them.
enum class ModeKey { None, Tab, Space, Enter, Escape };
ModeKey ModeKeyOf(UINT message, WPARAM wParam);

// Tab and Shift+Tab move the focus; Space clicks the focused control (an option toggles);
// Enter clicks the focused push button, else `defaultButton` (may be null). They act on the
// key-down and use up its key-up and character too. False for Escape, and for Space while an
// edit has the focus: it types there.
bool ApplyModeKey(CControlHost& host, UINT message, ModeKey key, CControl* defaultButton);

}  // namespace zandor::ui
