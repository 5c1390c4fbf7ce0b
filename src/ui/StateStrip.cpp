/*
 * Picks the frame of a strip image that a control's state calls for and works out its rectangle.
 */
#include "ui/StateStrip.h"

namespace zandor::ui {

Rect StripFrame(Size image, int frames, int index) {
    // A strip 100 wide with 4 frames gives 50..75 for index 2; a width of 102 is refused.
    if (frames <= 0 || index < 0 || index >= frames || image.cx % frames != 0) return {};
    const int w = image.cx / frames;
    return {index * w, 0, (index + 1) * w, image.cy};
}

int ButtonFrame(ButtonState state) {
    switch (state) {
        case ButtonState::Normal: return 0;
        case ButtonState::Hot: return 1;
        case ButtonState::Pushed: return 2;
        case ButtonState::Disabled: return 3;
    }
    return 0;
}

int CheckFrame(ButtonState state, bool selected) {
    // Selected wins over the state, even a disabled one.
    if (selected) return 2;
    return state == ButtonState::Hot || state == ButtonState::Pushed ? 1 : 0;
}

}  // namespace zandor::ui
