// The system's keyboard preference and screen-reader flag set for a test, and put back after.
// Wine keeps them for the whole session, not per process: only a test that holds the display
// lock, as every test that opens a wizard or a message box does, may change them.
#pragma once

#include <windows.h>

namespace fakehost {

class KeyboardPreference {
public:
    KeyboardPreference(bool keyboard, bool reader) {
        SystemParametersInfoW(SPI_GETKEYBOARDPREF, 0, &m_keyboard, 0);
        SystemParametersInfoW(SPI_GETSCREENREADER, 0, &m_reader, 0);
        Set(keyboard, reader);
    }
    ~KeyboardPreference() { Set(m_keyboard != FALSE, m_reader != FALSE); }
    KeyboardPreference(const KeyboardPreference&) = delete;
    KeyboardPreference& operator=(const KeyboardPreference&) = delete;

    // Without SPIF_UPDATEINIFILE nothing reaches the prefix's registry files.
    static void Set(bool keyboard, bool reader) {
        SystemParametersInfoW(SPI_SETKEYBOARDPREF, keyboard, nullptr, 0);
        SystemParametersInfoW(SPI_SETSCREENREADER, reader, nullptr, 0);
    }
    // What the system's broadcast of a change tells each top-level window.
    static void Announce(HWND window) {
        SendMessageW(window, WM_SETTINGCHANGE, SPI_SETKEYBOARDPREF, 0);
    }

private:
    BOOL m_keyboard = FALSE;
    BOOL m_reader = FALSE;
};

}  // namespace fakehost
