// A progress bar of track and fill images; out-of-range values are kept as given, shown clamped.
#pragma once

#include "ui/Control.h"

namespace zandor::ui {

class CProgress : public CControl {
public:
    void SetHorizontal(bool horizontal);
    void SetMinValue(int value);
    void SetMaxValue(int value);
    void SetValue(int value);
    int GetValue() const { return m_value; }
    int GetMinValue() const { return m_min; }
    int GetMaxValue() const { return m_max; }
    void SetForeImage(ImageRef image);
    // The filled part, in window coordinates.
    Rect FillRect() const;

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Rescale(int fromDpi, int toDpi) override;

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;

private:
    bool m_horizontal = true;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    ImageRef m_foreImage;
};

}  // namespace zandor::ui
