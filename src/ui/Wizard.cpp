#include "ui/Wizard.h"

#include "frame/DebugOut.h"
#include "frame/ExitRequest.h"
#include "frame/HostLanguage.h"
#include "frame/PluginState.h"
#include "frame/Wide.h"
#include "ui/CommMessageBox.h"
#include "ui/KeyboardMode.h"
#include "ui/Progress.h"
#include "ui/Option.h"
#include "ui/WizardRun.h"

namespace zandor::ui {

Wizard::~Wizard() {
    // A worker still in script code must end before the controls it asks about go.
    m_worker.WaitDispatchingSent();
}

bool Wizard::RunWizardLoop(const std::function<void(HWND)>& publish) {
    // The wizard and its message boxes keep the language the installer had when it opened.
    SetUiLanguage(HostLanguage());
    return RunWizardWindow(
        *this,
        {AsWide(Text(UiLanguage(), m_setup.title)), m_setup.style, m_setup.firstWorkerMessage,
         m_setup.lastWorkerMessage},
        m_worker, m_loopEnded,
        [&](HWND window) {
            m_window.store(window);
            publish(window);
        },
        [&] {
            publish(nullptr);
            m_window.store(nullptr);
        });
}

bool Wizard::ConfirmViewerQuit(const std::u16string& question, bool viewerRunning) {
    if (!viewerRunning) return true;
    const int answer = CCommMessageBox::Ask(GetHWND(), CCommMessageBox::kConfirm, question);
    if (answer != CCommMessageBox::kAccepted) return false;
    BroadcastExitRequest();
    return true;
}

bool Wizard::StartWorker() {
    SetTimer(GetHWND(), TIMER_ID, TIMER_PERIOD_MS, nullptr);
    m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
    if (m_worker.Start([this] { RunScript(); })) return true;
    StopTick();
    return false;
}

void Wizard::StopTick() {
    KillTimer(GetHWND(), TIMER_ID);
    m_nextTickAt = 0;
}

void Wizard::Tick() {
    StopTick();
    FinishTick();
}

void Wizard::Strand() {
    // Nothing will ever report the end: the run becomes one the user can leave, without a
    // finish page, since nothing reported success.
    StopTick();
    m_stranded = true;
    const std::u16string cause =
        !State().extra.load()       ? std::u16string(m_setup.showExport) + u" ran before Init"
        : ScriptSlot() == 0         ? std::u16string(u"no ") + m_setup.scriptFunction + u" function is set"
                                    : std::u16string(m_setup.scriptFunction) + u" returned without " +
                                  m_setup.finishExport;
    DebugLine(std::u16string(m_setup.showExport) + u": the run ended unreported (" + cause +
              u"); the wizard can be closed");
    if (CControl* close = FindControl(m_setup.runningCloseButton)) close->SetEnabled(true);
}

void Wizard::CloseWizard() {
    ::ShowWindow(GetHWND(), SW_HIDE);
    PostQuitMessage(0);
}

void Wizard::SetProgress(int value) {
    if (auto* bar = FindControl<CProgress>(m_setup.progressBar)) bar->SetValue(value);
}

bool Wizard::IsSelected(std::u16string_view option) const {
    const auto* control = FindControl<COption>(option);
    return control && control->IsSelected();
}

void Wizard::SetProgressFromAnyThread(int value) {
    RunOnWindowThread([this, value] { SetProgress(value); });
}

bool Wizard::IsOptionSelectedFromAnyThread(std::u16string_view option) {
    return RunOnWindowThread([this, option] { return IsSelected(option); }).value_or(false);
}

void Wizard::SetLabelTextFromAnyThread(std::u16string_view name, const std::u16string& text) {
    RunOnWindowThread([this, name, &text] {
        if (CControl* label = FindControl(name)) label->SetText(text);
    });
}

LRESULT Wizard::OnCloseRequest(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    if (CanClose()) CloseWizard();
    return 0;
}

LRESULT Wizard::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // Once the loop has ended a quit would end the host's own loop instead.
    if (!m_loopEnded) PostQuitMessage(0);
    handled = false;
    return 0;
}

LRESULT Wizard::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    if (message == WM_TIMER && wParam == TIMER_ID) {
        m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
        if (FinishDue()) {
            Tick();
            handled = true;
        } else if (!m_stranded && !m_reported && Running() && m_worker.Ended()) {
            // Timer messages come after everything posted: all the worker said was heard.
            Strand();
            handled = true;
        }
        return 0;
    }
    // Here rather than in the filter, so that progress reaches the window while another
    // loop (a message box, the folder browser) runs. Only what was posted counts.
    if (message >= m_setup.firstWorkerMessage && message <= m_setup.lastWorkerMessage &&
        !InSendMessage()) {
        // WM_TIMER comes only when nothing is posted: a flood of progress would hold the
        // finish page back, so a due tick also runs from here.
        if (m_nextTickAt != 0 && GetTickCount64() >= m_nextTickAt && FinishDue()) Tick();
        if (message == MSG_PROGRESS && wParam == 100) m_reported = true;
        OnWorkerMessage(message, wParam, lParam);
        handled = true;
    }
    return 0;
}

bool Wizard::FilterKeyboardMode(UINT message, WPARAM wParam) {
    const ModeKey key = ModeKeyOf(message, wParam);
    if (key == ModeKey::Escape) {
        // A close request, as from the task bar: refused while the run is on.
        if (message == WM_KEYDOWN && CanClose()) CloseWizard();
        return true;
    }
    const char16_t* name = DefaultButton();
    return key != ModeKey::None && ApplyModeKey(Host(), message, key, name ? FindControl(name) : nullptr);
}

LRESULT Wizard::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (Host().KeyboardMode() && FilterKeyboardMode(message, wParam)) {
        handled = true;
        return 0;
    }
    const WizardKeyRules& rules = m_setup.keys;
    const WORD code = LOWORD(wParam);
    const bool key = IsKeyMessage(message);
    if (key || (rules.filterChars && IsCharMessage(message))) {
        if (code == VK_ESCAPE) return 0;
        // Plain Space types into the edit; anywhere else it would click the focused button.
        const bool typing = IsTypingInto(FindControl<CEdit>(rules.typingEdit), message);
        const bool blocked = (key && code == VK_F4) || (rules.blockTab && code == VK_TAB) ||
                             (code == VK_SPACE && !typing);
        if (blocked) {
            handled = true;
            return 0;
        }
    }
    if ((message == WM_KEYDOWN && code == VK_RETURN) ||
        (rules.filterChars && message == WM_CHAR && code == u'\r')) {
        handled = true;
        if (message == WM_KEYDOWN) OnEnter();
        return 0;
    }
    return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
}

}  // namespace zandor::ui
