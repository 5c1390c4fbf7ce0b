#include "install/InputSetting.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "frame/DebugOut.h"
#include "frame/PluginState.h"
#include "frame/ScriptCallback.h"
#include "frame/Text.h"
#include "frame/Wide.h"
#include "install/FolderRules.h"
#include "install/FolderSafety.h"
#include "install/SystemFolderList.h"
#include "install/InstallBuildSettings.h"
#include "offers/OfferWalk.h"
#include "offers/RecSoftInfo.h"
#include "shell/DesktopUserLaunch.h"
#include "shell/Folders.h"
#include "shell/Shortcuts.h"
#include "shell/Viewer.h"
#include "ui/CommMessageBox.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/LayoutScale.h"
#include "ui/MessageLoop.h"
#include "ui/Option.h"
#include "ui/Progress.h"
#include "ui/WizardKeys.h"
#include "ui/WizardRun.h"

using namespace zandor;
using namespace zandor::ui;

namespace {

constexpr wchar_t WIZARD_TITLE[] = L"Zandor安装程序";
constexpr DWORD WIZARD_STYLE =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
constexpr int SHORT_START_PAGE = 355;
constexpr int TALL_START_PAGE = 467;
constexpr size_t FOLDER_FIELD = 1024;
constexpr size_t LINK_FOLDER_FIELD = 1023;
constexpr UINT BROWSE_FLAGS = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;  // 0x51

const NotifyRoute<CInputSetting> kRoutes[] = {
    {u"click", &CInputSetting::OnClick},
    {u"dropdown", &CInputSetting::OnDropDown},
};

// The default program folder: the one a 32-bit program is given, under WOW64 or not.
std::u16string ProgramFolder() {
    using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
    BOOL wow64 = FALSE;
    const auto isWow64 = reinterpret_cast<IsWow64Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
    if (isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64) {
        return SpecialFolder(CSIDL_PROGRAM_FILES).value_or(u"");
    }
    auto x86 = SpecialFolder(CSIDL_PROGRAM_FILESX86);
    if (x86 && !x86->empty()) return *x86;
    return SpecialFolder(CSIDL_PROGRAM_FILES).value_or(u"");
}

std::u16string ReadFolderForLinks(CInputSetting& window) {
    return window.ReadInstallFolderFromAnyThread(LINK_FOLDER_FIELD);
}

bool IsDirectory(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(AsWide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class ComScope {
public:
    ComScope() : m_ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (m_ok) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_ok;
};

}  // namespace

CInputSetting::CInputSetting(std::u16string subFolder) : m_strSubFolder(std::move(subFolder)) {}

CInputSetting::~CInputSetting() {
    // A worker still in script code must end before the controls it asks about go.
    m_hInstallThread.WaitDispatchingSent();
}

bool CInputSetting::RunWizard() {
    PluginState& state = State();
    CInputSetting* none = nullptr;
    if (!state.installWindow.compare_exchange_strong(none, this)) return false;
    SetInstallFolderReader(&ReadFolderForLinks);
    const bool ran = RunWizardWindow(
        *this, {WIZARD_TITLE, WIZARD_STYLE, MSG_PROGRESS, MSG_PROGRESS_OF}, m_hInstallThread,
        m_bLoopEnded, [&](HWND window) { state.installWindowHandle.store(window); },
        [&] {
            state.installWindowHandle.store(nullptr);
            state.installWindow.store(nullptr);
        });
    state.installWindow.store(nullptr);
    return ran;
}

void CInputSetting::OnBuilt() {
    m_iInstallState.store(kChoosing);
    SetWindowPos(GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (auto* edit = FindControl<CEdit>(u"edtSetInstallPath"))
        edit->SetText(DefaultInstallFolder(ProgramFolder()));
    // Loaded offers are shown and labelled, never chosen for the user.
    m_offers = recConfig().Snapshot();
    for (int i = 0; i < REC_SOFT_NUMS; ++i) {
        RecSoftInfo info;
        if (!m_offers.GetSoftInfo(i, info)) continue;
        if (auto* option = FindControl<COption>(u"ckRecSoft" + ToDecimal(i + 1))) {
            option->SetText(info.displayName);
            option->SetSelected(false);
            option->SetVisible(true);
        }
    }
    ShowPage();
}

void CInputSetting::ShowPage() {
    const int state = m_iInstallState.load();
    const bool installing = state == kInstalling, finished = state == kFinished;
    if (CControl* page = FindControl(u"pageStart")) page->SetVisible(!installing && !finished);
    if (CControl* page = FindControl(u"pageInstallOn")) page->SetVisible(installing);
    if (CControl* page = FindControl(u"pageInstallfinish")) page->SetVisible(finished);
    if (CControl* close = FindControl(u"btnClosePageOn")) close->SetEnabled(!installing);
}

std::u16string CInputSetting::ReadInstallFolder(size_t capacity) const {
    const CControl* edit = FindControl(u"edtSetInstallPath");
    return ComposeInstallFolder(edit ? edit->GetText() : std::u16string(), m_strSubFolder,
                                capacity);
}

void CInputSetting::Notify(Notification& n) {
    Route(*this, kRoutes, n);
}

void CInputSetting::OnClick(Notification& n) {
    auto is = [&](std::u16string_view name) { return n.sender && n.sender == FindControl(name); };
    if (m_iInstallState.load() == kInstalling) {
        if (is(u"btnMinPageOn")) Minimize();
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

void CInputSetting::OnDropDown(Notification& n) {
    CControl* combo = FindControl(u"comSelectPath");
    if (!combo || n.sender != combo) return;
    const int dpi = Host().Dpi();
    const Rect box = combo->GetPos();
    const Rect strip{box.right - ScaleToDpi(25, dpi), box.top + ScaleToDpi(5, dpi),
                     box.right - ScaleToDpi(5, dpi), box.bottom - ScaleToDpi(5, dpi)};
    if (strip.Contains(n.point)) BrowseInstallFolder();
}

void CInputSetting::BrowseInstallFolder() {
    if (!GetHWND()) return;
    const std::optional<std::u16string> folder = PickFolder();
    if (!folder || folder->empty()) return;
    if (CControl* edit = FindControl(u"edtSetInstallPath")) edit->SetText(*folder);
}

std::optional<std::u16string> CInputSetting::PickFolder() {
    ComScope com;  // the new dialog style needs an apartment
    BROWSEINFOW info{};
    info.hwndOwner = GetHWND();
    info.lpszTitle = L"请选择路径";
    info.ulFlags = BROWSE_FLAGS;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return std::nullopt;
    std::u16string path(4096, u'\0');
    const bool ok = SHGetPathFromIDListEx(item, reinterpret_cast<wchar_t*>(path.data()),
                                          static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(item);
    if (!ok) return std::nullopt;
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    return path;
}

void CInputSetting::OpenUrl(const wchar_t* url) {
    // Not in the elevated installer's name: the browser runs as the desktop's user.
    LaunchForUser({std::u16string(FromWide(url)), u""}, RealLaunchSystem(), [&] {
        return reinterpret_cast<INT_PTR>(ShellExecuteW(GetHWND(), L"open", url, nullptr, nullptr, SW_SHOW)) > 32;
    });
}

void CInputSetting::ToggleCustomSettings() {
    CControl* page = FindControl(u"pageStart");
    if (!page) return;
    m_bCustomShown = !m_bCustomShown;
    page->SetFixedHeight(ScaleToDpi(m_bCustomShown ? TALL_START_PAGE : SHORT_START_PAGE,
                                    Host().Dpi()));
    page->SetBkImage(ImageRef{m_bCustomShown ? "bk_ins_01b.png" : "bk_ins_01a.png"});
    if (CContainer* parent = page->GetParent()) parent->Relayout();
}

bool CInputSetting::IsSelected(std::u16string_view option) const {
    const auto* control = FindControl<COption>(option);
    return control && control->IsSelected();
}

void CInputSetting::StartInstall() {
    if (FindRunningViewer() != 0) {
        const int answer = CCommMessageBox::Ask(GetHWND(), CCommMessageBox::kConfirm,
                                                u"Zandor正在运行，确认安装吗？");
        if (answer != CCommMessageBox::kAccepted) return;
        if (const UINT exitMessage = State().exitMessage) PostMessageW(HWND_BROADCAST, exitMessage, 0, 0);
    }
    if (!ValidateInstallFolder()) {
        CCommMessageBox::Ask(GetHWND(), CCommMessageBox::kNotice, u"您输入的路径不合法。");
        return;
    }
    m_iInstallState.store(kInstalling);
    ShowPage();
    SetTimer(GetHWND(), TIMER_ID, TIMER_PERIOD_MS, nullptr);
    m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
    if (!m_hInstallThread.Start([this] { RunScript(); })) {
        // Without a worker nothing would ever finish: back to the start page.
        KillTimer(GetHWND(), TIMER_ID);
        m_iInstallState.store(kChoosing);
        ShowPage();
    }
}

void CInputSetting::RunScript() {
    HWND window = GetHWND();
    RunScriptCallback(State().setupSlot.load(), window);
    RunScriptCallback(State().setupPostSlot.load(), window);
}

bool CInputSetting::ValidateInstallFolder() {
    const std::u16string typed = ReadInstallFolder(FOLDER_FIELD);
    const std::u16string drives = GetLogicalDriveLetters();
    if (typed.empty() || !HasDriveShape(typed, drives)) return false;
    // The rules apply to the folder itself, not to its text ("C:\Windows\..\.." is C:\).
    const auto resolved = ResolveFullPath(typed);
    if (!resolved || !HasDriveShape(*resolved, drives) ||
        IsProtectedInstallFolder(*resolved, SystemProtectedFolders())) {
        return false;
    }
    const std::u16string& folder = *resolved;
    std::vector<std::u16string> created;
    for (const std::u16string& step : FolderChain(folder)) {
        if (CreateDirectoryW(AsWide(step), nullptr)) created.push_back(step);
    }
    if (IsDirectory(folder) && IsLongEnoughForInstall(folder)) return true;
    // Only what this check made, deepest first; RemoveDirectoryW takes only empty folders.
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(AsWide(*it));
    return false;
}

void CInputSetting::CloseWizard() {
    ::ShowWindow(GetHWND(), SW_HIDE);
    PostQuitMessage(0);
}

void CInputSetting::RunInstalledViewer() {
    const std::u16string folder = ReadInstallFolder(LINK_FOLDER_FIELD);
    if (const auto viewer = AppendPath(folder, u"Viewdesk.exe")) {
        // Not in the elevated installer's name: the viewer runs as the desktop's user.
        LaunchForUser({*viewer, folder}, RealLaunchSystem(), [&] {
            std::u16string commandLine = u"\"" + *viewer + u"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = SW_SHOW;
            PROCESS_INFORMATION process{};
            if (!CreateProcessW(AsWide(*viewer), reinterpret_cast<wchar_t*>(commandLine.data()),
                                nullptr, nullptr, FALSE, 0, nullptr,
                                folder.empty() ? nullptr : AsWide(folder), &startup, &process)) {
                return false;
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return true;
        });
    }
    CloseWizard();
}

void CInputSetting::SetInstallProgress(int value) {
    if (auto* bar = FindControl<CProgress>(u"prgInstall")) bar->SetValue(value);
}

bool CInputSetting::MarkFinished() {
    int installing = kInstalling;
    return m_iInstallState.compare_exchange_strong(installing, kFinished);
}

void CInputSetting::FinishTick() {
    KillTimer(GetHWND(), TIMER_ID);
    m_iInstallState.store(kFinished);
    ShowPage();
    if (m_bLinksWritten) return;
    m_bLinksWritten = true;
    const std::u16string folder = ReadInstallFolder(LINK_FOLDER_FIELD);
    if (IsSelected(u"ckCreateLink")) CreateDesktopLink(folder);
    CreateStartMenuLinks(folder);
}

LRESULT CInputSetting::OnCloseRequest(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    if (m_iInstallState.load() != kInstalling) CloseWizard();
    return 0;
}

LRESULT CInputSetting::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // Once the loop has ended a quit would end the host's own loop instead.
    if (!m_bLoopEnded) PostQuitMessage(0);
    handled = false;
    return 0;
}

LRESULT CInputSetting::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
    if (message == WM_TIMER && wParam == TIMER_ID) {
        m_nextTickAt = GetTickCount64() + TIMER_PERIOD_MS;
        if (m_iInstallState.load() == kFinished) {
            FinishTick();
            handled = true;
            return 0;
        }
    }
    handled = false;
    return 0;
}

LRESULT CInputSetting::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const WORD code = LOWORD(wParam);
    if (IsKeyMessage(message) || IsCharMessage(message)) {
        // Escape passes untouched and unhandled, so it never reaches the close of the default.
        if (code == VK_ESCAPE) return 0;
        // Plain Space types into the path box; anywhere else it would click the focused button.
        const bool typing = IsTypingInto(FindControl<CEdit>(u"edtSetInstallPath"), message);
        const bool blocked = IsKeyMessage(message)
                                 ? code == VK_F4 || code == VK_TAB || (code == VK_SPACE && !typing)
                                 : code == u'\t' || (code == u' ' && !typing);
        if (blocked) {
            handled = true;
            return 0;
        }
    }
    if ((message == WM_KEYDOWN && code == VK_RETURN) || (message == WM_CHAR && code == u'\r')) {
        handled = true;
        if (message == WM_CHAR || !IsSelected(u"ckAgreement")) return 0;
        const int state = m_iInstallState.load();
        if (state == kChoosing) {
            StartInstall();
        } else if (state == kFinished) {
            CloseWizard();
        }
        return 0;
    }
    if (message == MSG_PROGRESS || message == MSG_IDLE || message == MSG_PROGRESS_OF) {
        OnProgressMessage(message, wParam, lParam);
        handled = true;
        return 0;
    }
    return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
}

void CInputSetting::OnProgressMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_TIMER comes only when nothing is posted: a flood of progress would hold the finish
    // page back, so a due tick also runs from here.
    if (m_nextTickAt != 0 && m_iInstallState.load() == kFinished && !m_bLinksWritten &&
        GetTickCount64() >= m_nextTickAt) {
        FinishTick();
    }
    if (message == MSG_PROGRESS) {
        SetInstallProgress(static_cast<int>(wParam));
        if (wParam == 100 && (MarkFinished() || m_iInstallState.load() == kFinished)) ShowPage();
    } else if (message == MSG_PROGRESS_OF) {
        const auto percent =
            ProgressPercent(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        if (!percent) return;  // a total of 0 says nothing
        DebugLine(ToDecimal(*percent) + u"@@@@@@@@");
        SetInstallProgress(*percent);
    }
}

std::u16string CInputSetting::ReadInstallFolderFromAnyThread(size_t capacity) {
    return RunOnWindowThread([this, capacity] { return ReadInstallFolder(capacity); })
        .value_or(std::u16string());
}

void CInputSetting::SetInstallProgressFromAnyThread(int value) {
    RunOnWindowThread([this, value] { SetInstallProgress(value); });
}

bool CInputSetting::IsOptionSelectedFromAnyThread(const std::u16string& name) {
    return RunOnWindowThread([this, &name] { return IsSelected(name); }).value_or(false);
}

void CInputSetting::SetLabelTextFromAnyThread(const std::u16string& name,
                                              const std::u16string& text) {
    RunOnWindowThread([this, &name, &text] {
        if (CControl* label = FindControl(name)) label->SetText(text);
    });
}

bool CInputSetting::SelectCurrRecSoft() {
    int index = m_iCurrRecIndex.load();
    const auto offer = zandor::SelectCurrRecSoft(
        index, m_offers,
        [this](int i) { return IsOptionSelectedFromAnyThread(u"ckRecSoft" + ToDecimal(i + 1)); },
        [](std::u16string_view line) { DebugLine(line); });
    m_iCurrRecIndex.store(index);
    if (!offer) return false;
    SetLabelTextFromAnyThread(u"installStatusLabel", offer->displayName + u"正在安装......");
    return true;
}
