/*
 * Takes the uninstall wizard through its pages, from the question and the reasons to the progress
 * and the finish. Clicks are matched by control name, and starting the uninstall sets the atomic
 * run state before a worker runs the script's function. Progress messages and the run state lead
 * the window to the finish page. While a wizard runs, the registry slot points to it, which lets
 * the exports find it and keeps a second one from opening.
 */
#include "uninstall/InputSettingUnist.h"

#include "frame/Language.h"
#include "frame/PluginState.h"
#include "frame/ScriptCallback.h"
#include "shell/Shortcuts.h"
#include "shell/Viewer.h"
#include "ui/Edit.h"
#include "ui/WizardRegistry.h"

using namespace zandor;
using namespace zandor::ui;

namespace {

constexpr int PAGE_WIDTH = 494;
constexpr int SHORT_PAGE = 266;
constexpr int REASONS_PAGE = 369;

const WizardSetup kSetup = {
    TextId::UninstallTitle,
    0x96C80000,  // popup, visible, clipping, caption, system menu
    Wizard::MSG_PROGRESS,
    Wizard::MSG_PROGRESS,
    u"prgUnInstall",
    u"btnClosePageOn",
    {u"edtSetInstallPath", false, false},  // Space types into the comment
    u"ShowUnInstall",
    u"un.OnUninstall",
    u"UninstallFinish",
};

// Both tables are indexed by Page, so their order must follow the enum.
constexpr const char16_t* PAGE_NAMES[] = {u"pageAsk", u"pageStart", u"pageUnInstallOn",
                                          u"pageUnInstallfinish"};
// What Enter clicks in keyboard mode, by page.
constexpr const char16_t* DEFAULT_BUTTONS[] = {u"btnYes", u"btnUnInstallStart", nullptr,
                                               u"btnUnInstallFinish"};

constexpr std::u16string_view QUIT_BUTTONS[] = {
    u"btnClosePageAsk", u"btnClosePageStart", u"btnClosePageFinish",
    u"btnNo",           u"btnUnInstallCancel", u"btnClosePageOn"};
constexpr std::u16string_view MINIMISE_BUTTONS[] = {u"btnMinPageAsk", u"btnMinPageStart",
                                                    u"btnMinPageOn", u"btnMinPageFinish"};

}  // namespace

CInputSettingUnist::CInputSettingUnist() : Wizard(kSetup) {}

bool CInputSettingUnist::RunWizard() {
    Wizard* none = nullptr;
    // Claims the slot only if it is empty; otherwise the other wizard stays registered and this
    // run ends without a window.
    if (!OpenWizard(WizardKind::Uninstall).compare_exchange_strong(none, this)) return false;
    // The worker still deletes the desktop link after the script function: the run waits.
    const bool ran = RunWizardLoop([](HWND window) {
        // Called without a window, this empties the slot before the loop returns, so exports stop
        // finding the wizard by then.
        if (!window) OpenWizard(WizardKind::Uninstall).store(nullptr);
    });
    // The wizard object may go away right after this function, so no pointer to it may stay in the
    // slot.
    OpenWizard(WizardKind::Uninstall).store(nullptr);
    return ran;
}

void CInputSettingUnist::OnBuilt() {
    // The layout's text is a cue, never part of the comment.
    if (auto* comment = FindControl<CEdit>(u"edtSetInstallPath")) {
        // The cue must be taken before the text is cleared, or it would be empty.
        comment->SetCue(comment->GetText());
        comment->SetText(u"");
    }
    ShowPage(kPageAsk);
    // Not activated while hidden: showing it activates it, and activating a hidden window
    // costs Wine an input-method and focus round of its own.
    SetWindowPos(GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CInputSettingUnist::ShowPage(Page page) {
    SetPageSize(PAGE_WIDTH, page == kPageStart ? REASONS_PAGE : SHORT_PAGE);
    // Shows one page and hides the others; DefaultButton relies on that to tell which page is
    // current.
    for (int i = 0; i < static_cast<int>(std::size(PAGE_NAMES)); ++i) {
        if (CControl* c = FindControl(PAGE_NAMES[i])) c->SetVisible(i == page);
    }
}

void CInputSettingUnist::OnClick(Notification& n) {
    // The sender is tested for null first, since FindControl gives null for an absent control and
    // the two would otherwise match.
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

void CInputSettingUnist::OnEnter() {
    if (CanClose()) CloseWizard();
}

const char16_t* CInputSettingUnist::DefaultButton() const {
    // While the run is on Enter clicks nothing, not even on a finish page shown early.
    if (Running()) return nullptr;
    // The current page is not stored anywhere, so it is read from visibility. The progress page
    // has no default button and gives null.
    for (size_t i = 0; i < std::size(PAGE_NAMES); ++i) {
        const CControl* page = FindControl(PAGE_NAMES[i]);
        if (page && page->IsVisible()) return DEFAULT_BUTTONS[i];
    }
    return nullptr;
}

void CInputSettingUnist::StartUninstall() {
    if (!ConfirmViewerQuit(Text(UiLanguage(), TextId::UninstallViewerRunning),
                           FindRunningViewer() != 0)) {
        return;
    }
    // Must precede StartWorker: the script may request the finish soon after the worker starts,
    // and storing kRunning later would overwrite that request.
    m_iUninstallState.store(kRunning);
    ShowPage(kPageUnInstallOn);
    if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(false);
    if (!StartWorker()) {
        // Without a worker nothing would ever finish: back to the reasons page.
        m_iUninstallState.store(kIdle);
        if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(true);
        ShowPage(kPageStart);
    }
}

// Runs on the worker, so the window comes from the accessor meant for other threads. The desktop
// link is deleted only once the script's function has returned.
void CInputSettingUnist::RunScript() {
    RunScriptCallback(State().uninstallSlot.load(), WindowFromAnyThread());
    DeleteDesktopLink();
}

int CInputSettingUnist::ScriptSlot() const {
    return State().uninstallSlot.load();
}

// Ticks are stored in the order of ReasonOptionNames, which ReasonMask turns into bits. A missing
// edit leaves the comment unset, which differs from an empty one.
CInputSettingUnist::Survey CInputSettingUnist::ReadSurvey() const {
    Survey survey;
    for (size_t i = 0; i < REASON_OPTION_COUNT; ++i)
        survey.ticked[i] = IsSelected(ReasonOptionNames()[i]);
    if (const CControl* edit = FindControl(u"edtSetInstallPath")) survey.comment = edit->GetText();
    return survey;
}

// The controls are read on the window's own thread and the finished survey is handed back.
std::optional<CInputSettingUnist::Survey> CInputSettingUnist::ReadSurveyFromAnyThread() {
    return RunOnWindowThread([this] { return ReadSurvey(); });
}

// The page may already be showing after progress 100; showing it again changes nothing.
void CInputSettingUnist::FinishTick() {
    ShowPage(kPageUnInstallfinish);
}

// wParam carries the progress value. At 100 the finish page appears while the state may still be
// kRunning, so Enter stays without effect until the finish is requested.
void CInputSettingUnist::OnWorkerMessage(UINT, WPARAM wParam, LPARAM) {
    SetProgress(static_cast<int>(wParam));
    if (wParam == 100) ShowPage(kPageUnInstallfinish);
}
