// The frame and drop button of a drop-down box; pressing it sends "dropdown" with the point.
#pragma once

#include "ui/Control.h"

namespace zandor::ui {

class CCombo : public CControl {
public:
    void SetFont(int index) { m_font = index; }
    void SetDropBoxSize(Size size) { m_dropBoxSize = size; }
    Size GetDropBoxSize() const { return m_dropBoxSize; }
    void SetNormalImage(ImageRef image);
    // The drop button at the right end of the frame, in window coordinates.
    Rect DropButtonRect() const;

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Rescale(int fromDpi, int toDpi) override;
    bool BlocksCaptionDrag() const override { return true; }
    void Event(const UiEvent& event) override;

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;

private:
    int m_font = -1;
    Size m_dropBoxSize;
    ImageRef m_normalImage;
};

}  // namespace zandor::ui
