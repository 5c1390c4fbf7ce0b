// A check box: a button that toggles after its "click" and then sends "selectchanged".
#pragma once

#include "ui/Button.h"

namespace zandor::ui {

class COption : public CButton {
public:
    bool IsSelected() const { return m_selected; }
    // From code: changes the state and the picture, sends no notification.
    void SetSelected(bool selected);
    void SetSelectedImage(ImageRef image);

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Rescale(int fromDpi, int toDpi) override;

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;
    void Activate(Point point) override;

private:
    bool m_selected = false;
    ImageRef m_selectedImage;
};

}  // namespace zandor::ui
