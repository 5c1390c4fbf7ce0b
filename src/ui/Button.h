// A push button: one image per state (normal, hot, pushed, disabled) and its text.
#pragma once

#include "ui/Label.h"
#include "ui/StateStrip.h"

namespace zandor::ui {

class CButton : public CLabel {
public:
    CButton();

    void SetNormalImage(ImageRef image);
    void SetHotImage(ImageRef image);
    void SetPushedImage(ImageRef image);
    void SetDisabledImage(ImageRef image);
    ButtonState State() const;

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Rescale(int fromDpi, int toDpi) override;
    bool AcceptsFocus() const override { return true; }
    bool BlocksCaptionDrag() const override { return true; }
    void Event(const UiEvent& event) override;
    // A click from code, as the mouse in the middle of the button would make it.
    void Press();

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;
    // A click by mouse or key: notifies "click" with the mouse point.
    virtual void Activate(Point point);
    // The image drawn for a state, falling back to the normal one.
    const ImageRef& ImageFor(ButtonState state) const;

private:
    void SetFlag(bool& flag, bool value);

    ImageRef m_images[4];  // by ButtonFrame order: normal, hot, pushed, disabled
    bool m_hot = false;
    bool m_captured = false;
    bool m_pushed = false;
};

}  // namespace zandor::ui
