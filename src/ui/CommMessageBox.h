// The skinned modal box of both wizards: a confirm question or a notice.
#pragma once

#include <string>

#include "ui/WindowImplBase.h"

namespace zandor::ui {

class CCommMessageBox : public WindowImplBase {
public:
    enum Mode { kConfirm = 0, kNotice = 1 };
    enum Answer { kQuit = 0, kEscape = 1, kAccepted = 2 };

    // 0: confirm mode with btnOk and btnCancel; 1: notice mode with btnOnlyOk alone.
    int m_iMode = kConfirm;

    // The steps of a caller: create owned by `owner`, centre, set the mode, the text and the
    // label places, run modally, destroy. Answers 2, 1 or 0 (see Answer).
    static int Ask(HWND owner, int mode, const std::u16string& text);

    // Shows the buttons of the mode held in m_iMode and hides the others.
    void ApplyMode();
    // Sets lbTipInfo's text and places both labels for the mode.
    void SetTip(const std::u16string& text);

    const wchar_t* GetWindowClassName() const override { return L"VeskoImeMessageBox"; }
    std::u16string GetSkinFile() const override { return u"ComboxInputSettingInst.xml"; }
    void OnClick(Notification& n) override;
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    void OnDpiChanged(int dpi, const RECT& suggested) override;

private:
    void PlaceTip();
    bool m_tipPlaced = false;
};

}  // namespace zandor::ui
