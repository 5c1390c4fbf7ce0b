// A text box: a native edit (caret, selection, IME, clipboard) over the skin it shows through.
#pragma once

#include <vector>

#include "ui/Gdi.h"
#include "ui/Label.h"

namespace zandor::ui {

class CBackBuffer;

// The toolkit's limit for an edit whose layout sets none.
constexpr int kDefaultEditLimit = 255;

// The text of a native window, as it holds it now.
std::u16string WindowText(HWND window);

class CEdit : public CLabel {
public:
    ~CEdit() override;

    std::u16string GetText() const override { return m_value; }
    void SetText(std::u16string text) override;
    HWND NativeWindow() const { return m_native; }
    // A cue shown while the text is empty and the edit does not have the focus; it is never
    // the edit's text.
    void SetCue(std::u16string cue);

    bool AcceptsFocus() const override { return true; }
    bool BlocksCaptionDrag() const override { return true; }
    void Attach(CControlHost* host, CContainer* parent) override;
    void Detach() override;
    // Also gives the native edit the font of the new density; call with the new fonts in place.
    void Rescale(int fromDpi, int toDpi) override;
    void Event(const UiEvent& event) override;

    // Driven by the host: after each layout, on the edit's notifications, and after the back
    // buffer was painted under it.
    void SyncNativeWindow();
    void OnCommand(WORD code);
    HBRUSH OnCtlColor(HDC dc);
    void CaptureBackground(const CBackBuffer& buffer);

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;

private:
    Rect NativeRect() const;
    // Puts the cue into the native window or takes it out, as the text and focus ask.
    void UpdateCue();
    void UpdateCue(bool focused);
    void SetNativeText(const std::u16string& text);

    std::u16string m_value;
    HWND m_native = nullptr;  // a child of the host window, destroyed with it
    bool m_settingText = false;
    std::u16string m_cue;
    bool m_cueShown = false;
    Rect m_placed;
    UniqueBitmap m_background;
    uint32_t* m_backgroundBits = nullptr;
    Size m_backgroundSize;
    UniqueBrush m_backgroundBrush;
};

}  // namespace zandor::ui
