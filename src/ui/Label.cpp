/*
 * Keeps a text with its style and draws it over the base control's painting. The setters do
 * nothing when the value is unchanged, which spares a repaint. Changing the text or the showhtml
 * flag parses the tags again, and painting then picks the parsed runs if there are any, else the
 * plain line. Font, colour and alignment are resolved at each paint.
 */
#include "ui/Label.h"

#include "ui/AttributeTable.h"
#include "ui/LayoutScale.h"
#include "ui/ControlHost.h"

namespace zandor::ui {
namespace {

const AttributeSetter kAttributes[] = {
    {"text", &ApplyWith<&CLabel::SetText>},
    {"textcolor", &ApplyWith<&CLabel::SetTextColor>},
    {"font", &ApplyWith<&CLabel::SetFont>},
    {"align", &ApplyWith<&CLabel::SetAlign>},
    {"textpadding", &ApplyWith<&CLabel::SetTextPadding>},
    {"showhtml", &ApplyWith<&CLabel::SetShowHtml>},
};

// What a disabled control's text is drawn in.
constexpr Color kDisabledText{0xFFA0A0A0};

}  // namespace

CLabel::CLabel() = default;

bool CLabel::ApplyAttribute(std::string_view name, const Value& value) {
    // A name found in the table ends here, even if its setter refuses the value; the base class
    // sees only names the table lacks.
    if (const AttributeSetter* setter = FindSetter(kAttributes, name))
        return setter->apply(*this, value);
    return CControl::ApplyAttribute(name, value);
}

void CLabel::SetText(std::u16string text) {
    if (text == GetText()) return;
    // The base must store the text first, because ParseRuns reads it back through GetText.
    CControl::SetText(std::move(text));
    ParseRuns();
}

void CLabel::SetTextColor(Color color) {
    if (color == m_textColor) return;
    m_textColor = color;
    Invalidate();
}

void CLabel::SetFont(int index) {
    if (index == m_font) return;
    m_font = index;
    Invalidate();
}

void CLabel::SetAlign(Align align) {
    if (align == m_align) return;
    m_align = align;
    Invalidate();
}

void CLabel::SetTextPadding(Rect padding) {
    if (padding == m_textPadding) return;
    m_textPadding = padding;
    Invalidate();
}

void CLabel::SetShowHtml(bool html) {
    if (html == m_showHtml) return;
    m_showHtml = html;
    ParseRuns();
    Invalidate();
}

void CLabel::ParseRuns() {
    // Old runs go first, so turning showhtml off or failing to parse leaves none and PaintText
    // draws the plain text.
    m_runs.reset();
    // A text whose tags do not parse is shown as it is written.
    if (m_showHtml) m_runs = ParseHtmlText(GetText());
}

TextStyle CLabel::Style() const {
    TextStyle style;
    // The font list belongs to the host, so a label outside one has no font to resolve.
    style.font = GetHost() ? GetHost()->Fonts().Get(m_font) : nullptr;
    style.color = IsEnabledInTree() ? m_textColor : kDisabledText;
    // An alignment given explicitly wins; otherwise derived classes decide through
    // m_defaultHorizontal.
    style.horizontal = m_align.horizontal.value_or(m_defaultHorizontal);
    style.vertical = m_align.vertical.value_or(VerticalAlign::Center);
    return style;
}

void CLabel::PaintText(HDC dc) const {
    const std::u16string text = GetText();
    if (text.empty() || !GetHost()) return;
    const Rect box = m_rect.Deflate(m_textPadding);
    if (m_runs) {
        DrawTextRuns(dc, *m_runs, box, Style(), GetHost()->Fonts(), m_font);
    } else {
        DrawTextLine(dc, text, box, Style());
    }
}

void CLabel::DoPaint(HDC dc, const Rect& dirty) {
    CControl::DoPaint(dc, dirty);
    PaintText(dc);
}

void CLabel::Rescale(int fromDpi, int toDpi) {
    CControl::Rescale(fromDpi, toDpi);
    // The padding is in pixels and must follow the DPI; m_font is only an index and stays as it
    // is.
    m_textPadding = ScaleBetween(m_textPadding, fromDpi, toDpi);
    Invalidate();
}

}  // namespace zandor::ui
