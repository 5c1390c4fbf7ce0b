/*
 * Drives the install wizard through its choosing, installing and finished states and shows the
 * page that fits. RunWizard claims the process-wide slots and runs the window's loop; OnBuilt
 * prepares the controls, and StartInstall checks the viewer and the folder before it starts the
 * worker. The worker runs the script callbacks, while progress messages and the finish tick move
 * the wizard to its last page. The worker and the window's thread share the state, which is why it
 * is atomic.
 */
#include "install/InputSetting.h"

#include <shellapi.h>

#include "frame/DebugOut.h"
#include "frame/Handles.h"
#include "frame/Language.h"
#include "frame/PluginState.h"
#include "frame/ScriptCallback.h"
#include "frame/Text.h"
#include "frame/Unique.h"
#include "frame/Wide.h"
#include "install/FolderRules.h"
#include "install/InstallBuildSettings.h"
#include "offers/OfferList.h"
#include "offers/RecSoftInfo.h"
#include "shell/DesktopUserLaunch.h"
#include "shell/Folders.h"
#include "shell/Shortcuts.h"
#include "shell/Viewer.h"
#include "ui/CommMessageBox.h"
#include "ui/Container.h"
#include "ui/LayoutScale.h"
#include "ui/Option.h"
#include "ui/WizardRegistry.h"

using namespace zandor;
using namespace zandor::ui;

namespace {

constexpr int SHORT_START_PAGE = 355;
constexpr int TALL_START_PAGE = 467;
constexpr size_t LINK_FOLDER_FIELD = 1023;

const WizardSetup kSetup = {
    TextId::InstallTitle,
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU,
    Wizard::MSG_PROGRESS,
    Wizard::MSG_PROGRESS_OF,
    u"prgInstall",
    u"btnClosePageOn",
    {u"edtSetInstallPath", true, true},
    u"ShowInstall",
    u"OnSetup",
    u"InstallFinish",
};

const NotifyRoute<CInputSetting> kRoutes[] = {
    {u"click", &CInputSetting::OnClick},
    {u"dropdown", &CInputSetting::OnDropDown},
};

}  // namespace

CInputSetting::CInputSetting(std::u16string subFolder)
    : Wizard(kSetup), m_strSubFolder(std::move(subFolder)) {}

bool CInputSetting::RunWizard() {
    Wizard* none = nullptr;
    // Only one install wizard can hold the slot. A second one returns here, before it could
    // replace the first one's offer cursor.
    if (!OpenWizard(WizardKind::Install).compare_exchange_strong(none, this)) return false;
    OpenOfferCursor().store(this);
    // When the callback gets a null window it clears both slots, so other code no longer finds
    // this wizard through them. The stores after the loop repeat that and also cover a run where
    // the callback got no null.
    const bool ran = RunWizardLoop([](HWND window) {
        State().installWindowHandle.store(window);
        if (!window) {
            OpenOfferCursor().store(nullptr);
            OpenWizard(WizardKind::Install).store(nullptr);
        }
    });
    OpenOfferCursor().store(nullptr);
    OpenWizard(WizardKind::Install).store(nullptr);
    return ran;
}

void CInputSetting::OnBuilt() {
    m_iInstallState.store(kChoosing);
    // Not activated while hidden: showing it activates it, and activating a hidden window
    // costs Wine an input-method and focus round of its own.
    SetWindowPos(GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowDefaultInstallFolder();
    // Loaded offers are shown and labelled, never chosen for the user.
    KeepOffers(CurrentOffers());
    // Offers count from 0 and their check boxes from 1, so offer 0 fills "ckRecSoft1". An offer
    // without info is skipped and its box stays as the skin made it.
    for (int i = 0; i < REC_SOFT_NUMS; ++i) {
        RecSoftInfo info;
        if (!Offers().GetSoftInfo(i, info)) continue;
        if (auto* option = FindControl<COption>(u"ckRecSoft" + ToDecimal(i + 1))) {
            option->SetText(info.displayName);
            option->SetSelected(false);
            option->SetVisible(true);
        }
    }
    ShowPage();
}

void CInputSetting::ShowPage() {
    // Read once, so that the pages agree with each other even if the state changes on another
    // thread meanwhile.
    const int state = m_iInstallState.load();
    const bool installing = state == kInstalling, finished = state == kFinished;
    if (CControl* page = FindControl(u"pageStart")) page->SetVisible(!installing && !finished);
    if (CControl* page = FindControl(u"pageInstallOn")) page->SetVisible(installing);
    if (CControl* page = FindControl(u"pageInstallfinish")) page->SetVisible(finished);
    if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(CanClose());
}

void CInputSetting::Notify(Notification& n) {
    Route(*this, kRoutes, n);
}

void CInputSetting::OnClick(Notification& n) {
    // Compares the sender with the control found by name. Without the null test, a missing sender
    // would equal a control that was not found.
    auto is = [&](std::u16string_view name) { return n.sender && n.sender == FindControl(name); };
    // During the install only minimise works, and close when Stranded() allows it. The return
    // keeps the other buttons, "btnInstallNow" among them, from acting until the state changes.
    if (m_iInstallState.load() == kInstalling) {
        if (is(u"btnMinPageOn")) Minimize();
        else if (is(u"btnClosePageOn") && Stranded()) CloseWizard();
        return;
    }
    if (is(u"btnMinPageStart") || is(u"btnMinPageFinish")) {
        Minimize();
    } else if (is(u"btnClosePageStart") || is(u"btnClosePageFinish") ||
               is(u"btnInstallCancel") || is(u"btnInstallFinish")) {
        CloseWizard();
    } else if (is(u"btnInstallNow")) {
        StartInstall();
    } else if (is(u"btnInstallRun")) {
        RunInstalledViewer();
    } else if (is(u"btnChangeCustom")) {
        ToggleCustomSettings();
    } else if (is(u"btnAgreement")) {
        OpenUrl(build::LICENSE_URL);
    } else if (is(u"ckAgreement")) {
        // The option toggles after this notification: it reads the state before the click.
        auto* agreement = dynamic_cast<COption*>(n.sender);
        if (CControl* install = FindControl(u"btnInstallNow"); install && agreement)
            install->SetEnabled(!agreement->IsSelected());
    }
}

// Enter needs the agreement ticked on the finish page as well as on the start page, and does
// nothing during the install.
void CInputSetting::OnEnter() {
    if (!IsSelected(u"ckAgreement")) return;
    const int state = m_iInstallState.load();
    if (state == kChoosing) {
        StartInstall();
    } else if (state == kFinished) {
        CloseWizard();
    }
}

const char16_t* CInputSetting::DefaultButton() const {
    switch (m_iInstallState.load()) {
        case kChoosing: return u"btnInstallNow";  // disabled without the agreement
        case kFinished: return u"btnInstallFinish";
        default: return nullptr;
    }
}

void CInputSetting::OpenUrl(const wchar_t* url) {
    // Not in the elevated installer's name: the browser runs as the desktop's user.
    LaunchForUser({std::u16string(FromWide(url)), u""}, RealLaunchSystem(), [&] {
        // ShellExecuteW reports success as a value above 32; 32 and below are error codes.
        const HINSTANCE result = ShellExecuteW(GetHWND(), L"open", url, nullptr, nullptr, SW_SHOW);
        return reinterpret_cast<INT_PTR>(result) > 32;
    });
}

void CInputSetting::ToggleCustomSettings() {
    CControl* page = FindControl(u"pageStart");
    if (!page) return;
    // Flipped only once the page is known to exist, so the flag, the height and the background
    // stay in step.
    m_bCustomShown = !m_bCustomShown;
    page->SetFixedHeight(ScaleToDpi(m_bCustomShown ? TALL_START_PAGE : SHORT_START_PAGE,
                                    Host().Dpi()));
    page->SetBkImage(ImageRef{m_bCustomShown ? "bk_ins_01b.png" : "bk_ins_01a.png"});
    if (CContainer* parent = page->GetParent()) parent->Relayout();
}

void CInputSetting::StartInstall() {
    const LanguageTable& language = UiLanguage();
    if (!ConfirmViewerQuit(Text(language, TextId::InstallViewerRunning),
                           FindRunningViewer() != 0)) {
        return;
    }
    if (!ValidateInstallFolder()) {
        CCommMessageBox::Ask(GetHWND(), CCommMessageBox::kNotice,
                             Text(language, TextId::InstallBadFolder));
        return;
    }
    // Must come before StartWorker: MarkFinished only moves kInstalling to kFinished, so a quick
    // worker would fail that step, and a later store here would put a finished install back to
    // installing.
    m_iInstallState.store(kInstalling);
    ShowPage();
    if (!StartWorker()) {
        // Without a worker nothing would ever finish: back to the start page.
        m_iInstallState.store(kChoosing);
        ShowPage();
    }
}

void CInputSetting::RunScript() {
    HWND window = WindowFromAnyThread();
    // The post-setup slot is read after the first callback has returned, so a change made to it by
    // that callback takes effect.
    RunScriptCallback(State().setupSlot.load(), window);
    RunScriptCallback(State().setupPostSlot.load(), window);
}

void CInputSetting::RunInstalledViewer() {
    // A path that does not fit, or a launch that fails, is not reported: the wizard closes in
    // either case.
    const std::u16string folder = ReadInstallFolder(LINK_FOLDER_FIELD);
    if (const auto viewer = AppendPath(folder, u"" ZANDOR_PROFILE_VIEWER)) {
        // Not in the elevated installer's name: the viewer runs as the desktop's user.
        LaunchForUser({*viewer, folder}, RealLaunchSystem(), [&] {
            // The quotes keep a path with spaces as one argument. The string is a local, writable
            // copy because CreateProcessW may modify its command line buffer.
            std::u16string commandLine = u"\"" + *viewer + u"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = SW_SHOW;
            PROCESS_INFORMATION process{};
            // A null working folder makes the viewer inherit the installer's current one, which is
            // the fallback for an empty install folder.
            if (!CreateProcessW(AsWide(*viewer), AsWide(commandLine.data()), nullptr, nullptr,
                                FALSE, 0, nullptr, folder.empty() ? nullptr : AsWide(folder),
                                &startup, &process)) {
                return false;
            }
            const ProcessHandles started(process);
            return true;
        });
    }
    CloseWizard();
}

int CInputSetting::ScriptSlot() const {
    return State().setupSlot.load();
}

bool CInputSetting::MarkFinished() {
    int installing = kInstalling;
    // The exchange succeeds for one caller only, so of several threads reporting the end just one
    // gets true. In the choosing state it changes nothing.
    return m_iInstallState.compare_exchange_strong(installing, kFinished);
}

void CInputSetting::FinishTick() {
    m_iInstallState.store(kFinished);
    ShowPage();
    if (m_linksWritten) return;
    // Set before the links are written, so a later tick refreshes the page but does not write them
    // again, even if creating one failed. The desktop link depends on its check box; the Start
    // menu links do not.
    m_linksWritten = true;
    const std::u16string folder = ReadInstallFolder(LINK_FOLDER_FIELD);
    if (IsSelected(u"ckCreateLink")) CreateDesktopLink(folder);
    CreateStartMenuLinks(folder);
}

void CInputSetting::OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_PROGRESS) {
        SetProgress(static_cast<int>(wParam));
        // MarkFinished returns false when the finish tick got there first, hence the second test,
        // which still shows the finish page. A 100 that arrives while choosing moves only the bar.
        if (wParam == 100 && (MarkFinished() || m_iInstallState.load() == kFinished)) ShowPage();
    } else if (message == MSG_PROGRESS_OF) {
        // `wParam` holds the amount done and `lParam` the total: 30 of 120 shows 25. Unlike
        // MSG_PROGRESS, reaching 100 this way does not finish the install.
        const auto percent =
            ProgressPercent(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        if (!percent) return;  // a total of 0 says nothing
        DebugLine(ToDecimal(*percent) + u"@@@@@@@@");
        SetProgress(*percent);
    }
}

bool CInputSetting::IsOfferTicked(int index) {
    // Uses the same shift by one as OnBuilt. The any-thread variant is needed because the offers
    // may be asked about outside the window's thread.
    return IsOptionSelectedFromAnyThread(u"ckRecSoft" + ToDecimal(index + 1));
}

void CInputSetting::ShowOfferLabel(const std::u16string& text) {
    SetLabelTextFromAnyThread(u"installStatusLabel", text);
}
