/*
 * Reads the system's keyboard settings, sorts key messages into a few kinds and applies them to a
 * host's focus and buttons. The key-down, key-up and character of one key map to the same kind.
 * ApplyModeKey acts on the key-down alone but claims the others too, so one press causes one
 * action.
 */
#include "ui/KeyboardMode.h"

#include "ui/Button.h"
#include "ui/ControlHost.h"
#include "ui/Edit.h"
#include "ui/Option.h"

namespace zandor::ui {
namespace {

// As a key on a focused control clicks it: the button's own click, an option's toggle included.
void Click(CControl* control) {
    // The cast of a null pointer is null, so a missing focus or default button does nothing.
    auto* button = dynamic_cast<CButton*>(control);
    if (button && button->IsVisibleInTree() && button->IsEnabledInTree()) button->Press();
}

}  // namespace

bool SystemPrefersKeyboard() {
    BOOL keyboard = FALSE, reader = FALSE;
    // A query that fails counts as off, and the other flag still decides.
    if (!SystemParametersInfoW(SPI_GETKEYBOARDPREF, 0, &keyboard, 0)) keyboard = FALSE;
    if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) reader = FALSE;
    return keyboard || reader;
}

ModeKey ModeKeyOf(UINT message, WPARAM wParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        switch (wParam) {
            case VK_TAB: return ModeKey::Tab;
            case VK_SPACE: return ModeKey::Space;
            case VK_RETURN: return ModeKey::Enter;
            case VK_ESCAPE: return ModeKey::Escape;
            default: return ModeKey::None;
        }
    }
    if (message == WM_CHAR) {
        switch (wParam) {
            case L'\t': return ModeKey::Tab;
            case L' ': return ModeKey::Space;
            case L'\r': return ModeKey::Enter;
            case 27: return ModeKey::Escape;
            default: return ModeKey::None;
        }
    }
    return ModeKey::None;
}

bool ApplyModeKey(CControlHost& host, UINT message, ModeKey key, CControl* defaultButton) {
    CControl* focus = host.Focus();
    const bool down = message == WM_KEYDOWN;
    switch (key) {
        case ModeKey::Tab:
            // GetKeyState is negative while the key is down, so the argument is true without Shift
            // and false with it.
            if (down) host.MoveFocus(GetKeyState(VK_SHIFT) >= 0);
            return true;
        case ModeKey::Space:
            if (dynamic_cast<CEdit*>(focus)) return false;
            if (down) Click(focus);
            return true;
        case ModeKey::Enter:
            if (down) {
                // An option is a button as well, so it is excluded by name: Enter on a focused
                // option clicks the default button instead.
                const bool pushButton =
                    dynamic_cast<CButton*>(focus) && !dynamic_cast<COption*>(focus);
                Click(pushButton ? focus : defaultButton);
            }
            return true;
        default: return false;
    }
}

}  // namespace zandor::ui
