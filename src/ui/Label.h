// A line of text over an optional background, plain or with showhtml's u and c tags.
#pragma once

#include <optional>
#include <vector>

#include "ui/Control.h"
#include "ui/Draw.h"
#include "ui/HtmlText.h"

namespace zandor::ui {

class CLabel : public CControl {
public:
    CLabel();

    void SetText(std::u16string text) override;
    void SetTextColor(Color color);
    Color GetTextColor() const { return m_textColor; }
    void SetFont(int index);
    int GetFont() const { return m_font; }
    void SetAlign(Align align);
    void SetTextPadding(Rect padding);
    Rect GetTextPadding() const { return m_textPadding; }
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool html);

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Rescale(int fromDpi, int toDpi) override;

protected:
    void DoPaint(HDC dc, const Rect& dirty) override;
    // The text part of the painting, for classes that draw more around it.
    void PaintText(HDC dc) const;
    TextStyle Style() const;
    HorizontalAlign m_defaultHorizontal = HorizontalAlign::Left;

private:
    void ParseRuns();

    Color m_textColor{0xFF000000};
    int m_font = -1;
    Align m_align;
    Rect m_textPadding;
    bool m_showHtml = false;
    std::optional<std::vector<TextRun>> m_runs;  // showhtml text, parsed once per change
};

}  // namespace zandor::ui
