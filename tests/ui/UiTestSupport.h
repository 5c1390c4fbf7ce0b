// Windows built from layouts inside a test, and looking at what they put on the screen.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/CommMessageBox.h"
#include "ui/PngDecoder.h"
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

struct Shot {
    std::vector<uint32_t> pixels;
    RECT place;
    uint32_t At(int x, int y) const {  // window coordinates
        return pixels[static_cast<size_t>(y) * (place.right - place.left) + x];
    }
};

// The window, topmost, once the screen holds still; saved as `name`.png beside the program.
Shot Take(HWND hwnd, const std::string& name);

// Take, once the window's middle shows the window rather than `behindRgb` or black: the first
// windows of a fresh prefix, and a window that just changed its size, reach the screen late (a
// second or more), after the picture already held still once.
Shot TakeShown(HWND hwnd, const std::string& name, uint32_t behindRgb);

// The steps of CCommMessageBox::Ask up to its modal run: created owned by `owner`, centred,
// the mode's buttons, the text and the label places.
bool OpenAsAsked(CCommMessageBox& box, HWND owner, int mode, const std::u16string& text);

// Decoded artwork of the embedded package, straight from the zip.
Pixmap Artwork(const char* entry);

// Whether `text`, drawn centred in `box` with font `font` of `host`, shows whole in the shot:
// its dark ink starts where the whole line starts, and the line fits the box.
testing::AssertionResult CentredTextIsWhole(const Shot& shot, const CControlHost& host,
                                            const Rect& box, std::u16string_view text, int font);

// The opaque pixels of `art` drawn 1:1 at `at` (window coordinates) that the shot shows in
// another colour; `opaque` counts the pixels compared.
int ArtMismatches(const Shot& shot, const Pixmap& art, Point at, int* opaque = nullptr);

}  // namespace zandor::ui::test
