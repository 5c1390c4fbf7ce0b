#include "uninstall/InputSettingUnist.h"

#include "frame/PluginState.h"
#include "frame/ScriptCallback.h"
#include "install/UninstallOption.h"
#include "shell/Shortcuts.h"
#include "shell/Viewer.h"
#include "ui/CommMessageBox.h"
#include "ui/Edit.h"
#include "ui/MessageLoop.h"
#include "ui/Option.h"
#include "ui/Progress.h"
#include "ui/WizardKeys.h"
#include "ui/WizardRun.h"

using namespace zandor;
using namespace zandor::ui;

namespace {

constexpr wchar_t WIZARD_TITLE[] = L"Zandor卸载程序";
constexpr DWORD WIZARD_STYLE = 0x96C80000;  // popup, visible, clipping, caption, system menu
constexpr int PAGE_WIDTH = 494;
constexpr int SHORT_PAGE = 266;
constexpr int REASONS_PAGE = 369;

constexpr const char16_t* PAGE_NAMES[] = {u"pageAsk", u"pageStart", u"pageUnInstallOn",
                                          u"pageUnInstallfinish"};

constexpr std::u16string_view QUIT_BUTTONS[] = {
    u"btnClosePageAsk", u"btnClosePageStart", u"btnClosePageFinish",
    u"btnNo",           u"btnUnInstallCancel", u"btnClosePageOn"};
constexpr std::u16string_view MINIMISE_BUTTONS[] = {u"btnMinPageAsk", u"btnMinPageStart",
                                                    u"btnMinPageOn", u"btnMinPageFinish"};

bool ReadOption(CInputSettingUnist& window, std::u16string_view option) {
    return window.IsOptionSelectedFromAnyThread(option);
}

}  // namespace

CInputSettingUnist::~CInputSettingUnist() {
    // A worker still in script code must end before the controls it asks about go.
    m_hUninstallThread.WaitDispatchingSent();
}

bool CInputSettingUnist::RunWizard() {
    PluginState& state = State();
    CInputSettingUnist* none = nullptr;
    if (!state.uninstallWindow.compare_exchange_strong(none, this)) return false;
    SetUninstallOptionReader(&ReadOption);
    // The worker still deletes the desktop link after the script function: the run waits.
    const bool ran = RunWizardWindow(
        *this, {WIZARD_TITLE, WIZARD_STYLE, MSG_PROGRESS, MSG_PROGRESS}, m_hUninstallThread,
        m_bLoopEnded, [&](HWND window) { m_hWindow.store(window); },
        [&] {
            state.uninstallWindow.store(nullptr);
            m_hWindow.store(nullptr);
        });
    state.uninstallWindow.store(nullptr);
    return ran;
}

void CInputSettingUnist::OnBuilt() {
    ShowPage(kPageAsk);
    SetWindowPos(GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CInputSettingUnist::ShowPage(Page page) {
    SetPageSize(PAGE_WIDTH, page == kPageStart ? REASONS_PAGE : SHORT_PAGE);
    for (int i = 0; i < static_cast<int>(std::size(PAGE_NAMES)); ++i) {
        if (CControl* c = FindControl(PAGE_NAMES[i])) c->SetVisible(i == page);
    }
}

void CInputSettingUnist::OnClick(Notification& n) {
    auto is = [&](std::u16string_view name) { return n.sender && n.sender == FindControl(name); };
    auto any = [&](const auto& names) {
        for (std::u16string_view name : names) {
            if (is(name)) return true;
        }
        return false;
    };
    if (any(QUIT_BUTTONS)) {
        CloseWizard();
    } else if (any(MINIMISE_BUTTONS)) {
        Minimize();
    } else if (is(u"btnYes")) {
        ShowPage(kPageStart);
    } else if (is(u"btnUnInstallStart")) {
        StartUninstall();
    } else if (is(u"btnUnInstallFinish")) {
        CloseWizard();
    }
}

void CInputSettingUnist::StartUninstall() {
    if (FindRunningViewer() != 0) {
        const int answer = CCommMessageBox::Ask(GetHWND(), CCommMessageBox::kConfirm,
                                                u"Zandor正在运行，确认卸载吗？");
        if (answer != CCommMessageBox::kAccepted) return;
        if (const UINT exitMessage = State().exitMessage)
            PostMessageW(HWND_BROADCAST, exitMessage, 0, 0);
    }
    m_iUninstallState.store(kRunning);
    ShowPage(kPageUnInstallOn);
    if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(false);
    SetTimer(GetHWND(), TIMER_ID, TIMER_PERIOD_MS, nullptr);
    m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
    if (!m_hUninstallThread.Start([this] { RunScript(); })) {
        // Without a worker nothing would ever finish: back to the reasons page.
        KillTimer(GetHWND(), TIMER_ID);
        m_nextTickAt = 0;
        m_iUninstallState.store(kIdle);
        if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(true);
        ShowPage(kPageStart);
    }
}

void CInputSettingUnist::RunScript() {
    RunScriptCallback(State().uninstallSlot.load(), m_hWindow.load());
    DeleteDesktopLink();
}

void CInputSettingUnist::CloseWizard() {
    ::ShowWindow(GetHWND(), SW_HIDE);
    PostQuitMessage(0);
}

void CInputSettingUnist::SetUninstallProgress(int value) {
    if (auto* bar = FindControl<CProgress>(u"prgUnInstall")) bar->SetValue(value);
}

bool CInputSettingUnist::IsSelected(std::u16string_view option) const {
    const auto* control = FindControl<COption>(option);
    return control && control->IsSelected();
}

CInputSettingUnist::Survey CInputSettingUnist::ReadSurvey() const {
    Survey survey;
    for (size_t i = 0; i < REASON_OPTION_COUNT; ++i)
        survey.ticked[i] = IsSelected(ReasonOptionNames()[i]);
    if (const CControl* edit = FindControl(u"edtSetInstallPath")) survey.comment = edit->GetText();
    return survey;
}

void CInputSettingUnist::FinishTick() {
    KillTimer(GetHWND(), TIMER_ID);
    m_nextTickAt = 0;
    ShowPage(kPageUnInstallfinish);
}

LRESULT CInputSettingUnist::OnCloseRequest(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    if (m_iUninstallState.load() != kRunning) CloseWizard();
    return 0;
}

LRESULT CInputSettingUnist::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // Once the loop has ended a quit would end the host's own loop instead.
    if (!m_bLoopEnded) PostQuitMessage(0);
    handled = false;
    return 0;
}

LRESULT CInputSettingUnist::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM,
                                                bool& handled) {
    handled = false;
    if (message == WM_TIMER && wParam == TIMER_ID) {
        m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
        if (m_iUninstallState.load() == kFinishRequested) {
            FinishTick();
            handled = true;
        }
    }
    return 0;
}

LRESULT CInputSettingUnist::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          bool& handled) {
    const WORD code = LOWORD(wParam);
    if (IsKeyMessage(message)) {
        // Escape passes untouched and unhandled, so it never reaches the close of the default.
        if (code == VK_ESCAPE) return 0;
        // Space types into the comment; anywhere else it would click the focused button.
        const bool typing = IsTypingInto(FindControl<CEdit>(u"edtSetInstallPath"), message);
        if (code == VK_F4 || (code == VK_SPACE && !typing)) {
            handled = true;
            return 0;
        }
    }
    if (message == WM_KEYDOWN && code == VK_RETURN) {
        handled = true;
        if (m_iUninstallState.load() != kRunning) CloseWizard();
        return 0;
    }
    if (message == MSG_PROGRESS) {
        OnProgressMessage(wParam);
        handled = true;
        return 0;
    }
    return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
}

void CInputSettingUnist::OnProgressMessage(WPARAM wParam) {
    // WM_TIMER comes only when nothing is posted: a flood of progress would hold the finish
    // page back, so a due tick also runs from here.
    if (m_nextTickAt != 0 && GetTickCount64() >= m_nextTickAt &&
        m_iUninstallState.load() == kFinishRequested) {
        FinishTick();
    }
    SetUninstallProgress(static_cast<int>(wParam));
    if (wParam == 100) ShowPage(kPageUnInstallfinish);
}

void CInputSettingUnist::SetUninstallProgressFromAnyThread(int value) {
    RunOnWindowThread([this, value] { SetUninstallProgress(value); });
}

std::optional<CInputSettingUnist::Survey> CInputSettingUnist::ReadSurveyFromAnyThread() {
    return RunOnWindowThread([this] { return ReadSurvey(); });
}

bool CInputSettingUnist::IsOptionSelectedFromAnyThread(std::u16string_view option) {
    return RunOnWindowThread([this, option] { return IsSelected(option); }).value_or(false);
}
