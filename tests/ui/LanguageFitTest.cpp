// The layouts in every language of the tables: each text the window draws fits the place the
// layout gives it, measured with the font the control draws it in.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "frame/Language.h"
#include "frame/Wide.h"
#include "ui/CommMessageBox.h"
#include "ui/Container.h"
#include "ui/HtmlText.h"
#include "ui/Label.h"
#include "ui/Option.h"

namespace zandor::ui {
namespace {

using test::Narrow;
using test::TestWindow;

// Left of its text an option draws its check box (dest 2..13 of the layouts) plus a gap.
constexpr int kOptionBox = 15;

// Keeps a language set for the length of a test. The destructor goes back to the table for id 0,
// not to whatever was set before, so scopes must not be nested. Declare it before the windows of
// the test, so that they are built and destroyed while it holds.
class LanguageScope {
public:
    explicit LanguageScope(const LanguageTable& language) { SetUiLanguage(language); }
    ~LanguageScope() { SetUiLanguage(LanguageForLangId(0)); }
};

// Measures on the screen DC with the given font selected. The earlier font goes back in before the
// DC is released, because the font belongs to the caller.
int TextWidth(HFONT font, std::u16string_view text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, AsWide(text.data()),
                          static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// What the control shows: the runs of a showhtml text, or the text itself.
std::u16string Shown(const CLabel& label) {
    // For a showhtml label the tags must not count towards the width, so only the text of the runs
    // is joined. A text that does not parse gives an empty string.
    const std::u16string text = label.GetText();
    if (!label.IsShowHtml()) return text;
    std::u16string shown;
    if (auto runs = ParseHtmlText(text)) {
        for (const TextRun& run : *runs) shown += run.text;
    }
    return shown;
}

// The range is wider than the ideographs: it starts at U+3000, so the full stop U+3002 counts as
// well as 安 (U+5B89). The fullwidth comma U+FF0C lies above it and does not count.
bool HasHanCharacter(std::u16string_view text) {
    for (char16_t c : text) {
        if (c >= 0x3000 && c <= 0x9FFF) return true;
    }
    return false;
}

// One drawn text, with the width it needs and the width its control leaves for it, both in pixels.
// It fits when need <= room.
struct Fit {
    std::string where;
    int need;
    int room;
};

// Walks the control tree depth first and appends to both lists, which the caller passes in empty.
// A container's children come first, then the control itself is looked at as a label; controls
// that are no label or have no text add nothing.
void Collect(const CControlHost& host, CControl* control, std::vector<Fit>& fits,
             std::vector<std::string>& untranslated) {
    if (auto* container = dynamic_cast<CContainer*>(control)) {
        for (size_t i = 0; i < container->Count(); ++i) {
            Collect(host, container->ChildAt(i), fits, untranslated);
        }
    }
    auto* label = dynamic_cast<CLabel*>(control);
    if (!label || label->GetText().empty()) return;
    const std::u16string shown = Shown(*label);
    const std::string where = Narrow(control->GetName()) + " \"" + Narrow(shown) + "\"";
    if (HasHanCharacter(shown)) untranslated.push_back(where);
    const Rect pad = label->GetTextPadding();
    const Rect pos = control->GetPos();
    int left = pad.left;
    // The larger of the two counts, not their sum: a left padding of 15 already clears the check
    // box, while a padding of 0 still loses 15 pixels to it.
    if (dynamic_cast<COption*>(control)) left = std::max(left, kOptionBox);
    fits.push_back({where, TextWidth(host.Fonts().Get(label->GetFont()), shown),
                    pos.right - pos.left - left - pad.right});
}

class LanguageFit : public testing::TestWithParam<int> {};

TEST_P(LanguageFit, EveryLayoutTextIsTranslatedAndFits) {
    const LanguageTable& language = LanguageForLangId(GetParam());
    // Stops if the lookup answered with the table of some other language, since everything after
    // it would then be measured in the wrong one.
    ASSERT_EQ(language.langId, GetParam());
    LanguageScope scope(language);
    for (const char16_t* file :
         {u"InputSettingInst.xml", u"InputSettingUninst.xml", u"ComboxInputSettingInst.xml"}) {
        SCOPED_TRACE(Narrow(file));
        TestWindow w(file);
        ASSERT_TRUE(w.Create(nullptr, L"fit", 0x96C80000)) << w.failure;
        std::vector<Fit> fits;
        std::vector<std::string> untranslated;
        Collect(w.Host(), w.Host().Root(), fits, untranslated);
        // Without this check a window with hardly any labels would pass, as the loops below would
        // have nothing to look at.
        EXPECT_GT(fits.size(), 2u);
        for (const std::string& where : untranslated) {
            ADD_FAILURE() << where << " is not translated";
        }
        for (const Fit& f : fits) {
            EXPECT_LE(f.need, f.room) << f.where << " needs " << f.need << " px, has " << f.room;
        }
    }
}

TEST_P(LanguageFit, MessageBoxTipsFitBothModes) {
    const LanguageTable& language = LanguageForLangId(GetParam());
    LanguageScope scope(language);
    TestWindow owner(u"InputSettingInst.xml");
    ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
    const struct {
        int mode;
        TextId text;
    } kTips[] = {
        {CCommMessageBox::kConfirm, TextId::InstallViewerRunning},
        {CCommMessageBox::kConfirm, TextId::UninstallViewerRunning},
        {CCommMessageBox::kNotice, TextId::InstallBadFolder},
    };
    for (const auto& tip : kTips) {
        const std::u16string text = Text(language, tip.text);
        SCOPED_TRACE(Narrow(text));
        CCommMessageBox box;
        ASSERT_TRUE(box.Create(owner.GetHWND(), L"", 0x96C80000));
        // The mode has to be stored before ApplyMode runs, and the label's position is read only
        // after both. The tip's place depends on the mode: at 96 DPI it is 250 pixels wide for a
        // confirmation (84 to 334) and 140 for a notice (134 to 274).
        box.m_iMode = tip.mode;
        box.ApplyMode();
        box.SetTip(text);
        auto* info = box.FindControl<CLabel>(u"lbTipInfo");
        ASSERT_NE(info, nullptr);
        const Rect pos = info->GetPos();
        EXPECT_LE(TextWidth(box.Host().Fonts().Get(info->GetFont()), text), pos.right - pos.left);
        // All three captions are checked in both modes, whether or not the mode shows the button.
        for (const char16_t* button : {u"btnOk", u"btnCancel", u"btnOnlyOk"}) {
            auto* b = box.FindControl<CLabel>(button);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(HasHanCharacter(b->GetText())) << Narrow(button);
        }
    }
}

// The parameter is a Windows language id, and 1033 is US English. Each id added here runs both
// tests once more.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFit, testing::Values(1033));

}  // namespace
}  // namespace zandor::ui
