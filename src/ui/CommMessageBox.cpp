#include "ui/CommMessageBox.h"

#include "frame/Handles.h"
#include "ui/Label.h"

namespace zandor::ui {
namespace {

// Window coordinates of the two labels, by mode.
const struct {
    Rect logo;
    Rect info;
} kLabelPlaces[] = {
    {{49, 60, 84, 95}, {84, 70, 334, 84}},    // confirm
    {{99, 60, 134, 95}, {134, 70, 274, 84}},  // notice
};

// Window style the wizards create the box with: popup, visible, clipping, caption, menu.
constexpr DWORD kBoxStyle = 0x96C80000;

}  // namespace

int CCommMessageBox::Ask(HWND owner, int mode, const std::u16string& text) {
    const ComScope com;  // for readers, as the wizards have it
    CCommMessageBox box;
    if (!box.Create(owner, L"", kBoxStyle)) return kQuit;
    box.CenterWindow();
    box.m_iMode = mode;
    box.ApplyMode();
    box.SetTip(text);
    return static_cast<int>(box.ShowModal());
}

void CCommMessageBox::ApplyMode() {
    const bool notice = m_iMode != kConfirm;
    if (CControl* c = FindControl(u"btnOnlyOk")) c->SetVisible(notice);
    if (CControl* c = FindControl(u"btnOk")) c->SetVisible(!notice);
    if (CControl* c = FindControl(u"btnCancel")) c->SetVisible(!notice);
}

void CCommMessageBox::SetTip(const std::u16string& text) {
    const auto& places = kLabelPlaces[m_iMode != kConfirm ? 1 : 0];
    if (CControl* info = FindControl(u"lbTipInfo")) {
        info->SetText(text);
        info->SetPos(places.info);
    }
    if (CControl* logo = FindControl(u"lbTipLogo")) logo->SetPos(places.logo);
}

void CCommMessageBox::OnClick(Notification& n) {
    auto is = [&](std::u16string_view name) { return n.sender && n.sender == FindControl(name); };
    if (m_iMode == kConfirm) {
        if (is(u"btnOk"))
            Close(kAccepted);
        else if (is(u"btnCancel") || is(u"btnClose"))
            PostQuitMessage(0);
    } else if (is(u"btnOnlyOk") || is(u"btnClose")) {
        Close(kAccepted);
    }
}

LRESULT CCommMessageBox::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const bool keyMessage = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
    if (keyMessage && wParam == VK_SPACE) {
        // Space never clicks a button of the box, focused or not.
        handled = true;
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // The key then reaches btnOk; in notice mode btnOk is hidden and nobody takes it.
        Host().SetFocus(FindControl(u"btnOk"));
        return 0;
    }
    return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
}

}  // namespace zandor::ui
