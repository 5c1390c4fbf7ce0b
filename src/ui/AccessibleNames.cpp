#include "ui/AccessibleNames.h"

#include <iterator>

#include "frame/Language.h"

namespace zandor::ui {
namespace {

const TextId kTexts[] = {
    TextId::NameClose,         TextId::NameMinimize,     TextId::NameBrowse,
    TextId::NameInstallNow,    TextId::NameRunNow,       TextId::NameFinish,
    TextId::NameYes,           TextId::NameNo,           TextId::NameCancel,
    TextId::NameStartUninstall, TextId::UninstallCommentHint, TextId::ActionPress,
    TextId::ActionCheck,       TextId::ActionUncheck,    TextId::ActionJump,
};
static_assert(std::size(kTexts) == static_cast<size_t>(SpokenText::Jump) + 1);

// Layout names; a name ending in '*' covers every control it begins.
const struct {
    std::u16string_view control;
    SpokenText text;
} kImageControls[] = {
    {u"btnClose*", SpokenText::Close},
    {u"btnMin*", SpokenText::Minimise},
    {u"comSelectPath", SpokenText::Browse},
    {u"btnInstallNow", SpokenText::InstallNow},
    {u"btnInstallCancel", SpokenText::Cancel},
    {u"btnInstallRun", SpokenText::RunNow},
    {u"btnInstallFinish", SpokenText::Finish},
    {u"btnYes", SpokenText::Confirm},
    {u"btnNo", SpokenText::No},
    {u"btnUnInstallStart", SpokenText::StartUninstall},
    {u"btnUnInstallCancel", SpokenText::Cancel},
    {u"btnUnInstallFinish", SpokenText::Finish},
};

bool Matches(std::u16string_view pattern, std::u16string_view name) {
    if (!pattern.empty() && pattern.back() == u'*') {
        pattern.remove_suffix(1);
        return name.substr(0, pattern.size()) == pattern;
    }
    return name == pattern;
}

}  // namespace

std::u16string_view Spoken(SpokenText text) {
    return Text(UiLanguage(), kTexts[static_cast<size_t>(text)]);
}

std::u16string_view ImageControlName(std::u16string_view control) {
    if (control.empty()) return {};
    for (const auto& entry : kImageControls) {
        if (Matches(entry.control, control)) return Spoken(entry.text);
    }
    return {};
}

EditNaming EditNamingOf(std::u16string_view edit) {
    // The path box of the install window has its label; the comment box of the uninstall
    // window, of the same name, is named by the prompt it paints.
    if (edit == u"edtSetInstallPath") return {u"lbInstPath", Spoken(SpokenText::Comment)};
    return {};
}

}  // namespace zandor::ui
