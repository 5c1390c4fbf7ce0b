#include "ui/AccessibleNames.h"

#include <iterator>

namespace zandor::ui {
namespace {

const std::u16string_view kTexts[] = {
    u"关闭",     u"最小化", u"浏览",     u"立即安装",
    u"立即运行", u"完成",   u"确定",     u"取消",
    u"开始卸载", u"请输入您的意见或建议：", u"按下", u"选中",
    u"取消选中", u"跳转",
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
    {u"btnNo", SpokenText::Cancel},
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
    return kTexts[static_cast<size_t>(text)];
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
