#include "ui/CommMessageBox.h"

#include "frame/Handles.h"
#include "ui/KeyboardMode.h"
#include "ui/Label.h"
#include "ui/LayoutScale.h"

namespace zandor::ui {
namespace {

// Window coordinates of the two labels at 96 DPI, by mode.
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
    if (CControl* info = FindControl(u"lbTipInfo")) info->SetText(text);
    PlaceTip();
}

void CCommMessageBox::PlaceTip() {
    const auto& places = kLabelPlaces[m_iMode != kConfirm ? 1 : 0];
    // The box is built at the window's density; so are the places.
    const int dpi = Host().Dpi();
    if (CControl* info = FindControl(u"lbTipInfo")) info->SetPos(ScaleToDpi(places.info, dpi));
    if (CControl* logo = FindControl(u"lbTipLogo")) logo->SetPos(ScaleToDpi(places.logo, dpi));
    m_tipPlaced = true;
}

void CCommMessageBox::OnDpiChanged(int dpi, const RECT& suggested) {
    WindowImplBase::OnDpiChanged(dpi, suggested);
    // Placed afresh rather than scaled, so that they sit where a box built at `dpi` has them.
    if (m_tipPlaced) PlaceTip();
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
    if (Host().KeyboardMode()) {
        // Escape keeps its answer 1 below; Enter without a focused button answers as the
        // mode's accepting button.
        const ModeKey key = ModeKeyOf(message, wParam);
        CControl* accept = FindControl(m_iMode == kConfirm ? u"btnOk" : u"btnOnlyOk");
        if (key != ModeKey::Escape && ApplyModeKey(Host(), message, key, accept)) {
            handled = true;
            return 0;
        }
    }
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
