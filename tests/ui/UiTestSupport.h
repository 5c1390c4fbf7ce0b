// Windows built from layouts inside a test, and looking at what they put on the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/WindowImplBase.h"

namespace zandor::ui::test {

struct SeenNotification {
    std::u16string type;
    std::u16string sender;
    Point point;
    bool selectedAtNotify = false;  // the sender's option state when the handler ran
};

// A window of any layout and package; a skin failure is recorded instead of ending the test.
class TestWindow : public WindowImplBase {
public:
    explicit TestWindow(std::u16string skinFile, const wchar_t* className = L"ZandorUiTestWindow")
        : m_skinFile(std::move(skinFile)), m_className(className) {}

    void UseSkinBytes(std::vector<uint8_t> bytes) {
        m_bytes = std::move(bytes);
        m_useBytes = true;
    }

    const wchar_t* GetWindowClassName() const override { return m_className; }
    std::u16string GetSkinFile() const override { return m_skinFile; }
    void Notify(Notification& n) override;

    std::string failure;
    std::vector<SeenNotification> seen;

protected:
    std::optional<ByteView> SkinBytes() const override;
    void OnSkinFailure(const std::string& why) override { failure = why; }

private:
    std::u16string m_skinFile;
    const wchar_t* m_className;
    std::vector<uint8_t> m_bytes;
    bool m_useBytes = false;
};

// Runs this thread's messages through the toolkit's filters for `ms` milliseconds.
void Pump(int ms);

// Screen pixels as 0x00RRGGBB, top-down.
std::vector<uint32_t> CaptureScreen(const RECT& area);
// Writes straight pixels to a PNG under the test program's folder; returns the path.
std::string SaveScreenshot(const std::string& name, const std::vector<uint32_t>& rgb, int width,
                           int height);

// A plain window filled with one colour, to stand behind transparent windows.
class SolidWindow {
public:
    SolidWindow(const RECT& place, COLORREF color);
    ~SolidWindow();
    HWND hwnd() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

std::string Narrow(std::u16string_view text);

}  // namespace zandor::ui::test
