/*
 * Lets a test act as the user of windows that live on another thread. Control state is read and
 * set by tasks run on the window's thread, while mouse and keyboard input is posted to its queue,
 * so a read that follows input needs a settle between them. RunWizardWith keeps the wizard's loop
 * on the calling thread and the test's steps on a second one; WaitForWindow has to succeed first,
 * because it stores the handle the other Driver calls use. The rest finds message boxes and the
 * viewer process by polling, and runs the message flood.
 */
#include "WizardSupport.h"

#include <gtest/gtest.h>

#include "frame/PluginState.h"
#include "frame/Wide.h"
#include "shell/Viewer.h"
#include "ui/ControlHost.h"
#include "ui/Option.h"
#include "ui/Progress.h"

using namespace zandor::ui;

namespace installtest {

std::wstring W(std::u16string_view text) {
    return zandor::ToWideString(text);
}

std::u16string U(std::wstring_view text) {
    return zandor::FromWideString(text);
}

namespace {

// Packs the point as mouse messages carry it, x in the low word and y in the high word: (10, 20)
// becomes 0x0014000A.
LPARAM At(Point p) {
    return MAKELPARAM(p.x, p.y);
}

Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Stops at the first match and leaves `found` untouched without one, so the caller must start it
// at null.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window) &&
        lstrcmpW(name, L"VeskoImeMessageBox") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct ViewerWindowQuery {
    DWORD pid;
    bool found;
};

BOOL CALLBACK FindViewerWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<ViewerWindowQuery*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == query->pid && lstrcmpW(name, L"ViewdeskTestWindow") == 0) {
        query->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

Viewer Viewer::Started(DWORD ms) {
    Viewer viewer;
    viewer.m_windowUp = WaitUntil(ms, [&] {
        const DWORD pid = zandor::FindRunningViewer();
        if (pid == 0) return false;
        // The process can be found polls before its window is, so the handle is opened once and
        // kept. After a timeout it is still held, and the destructor ends that process.
        if (!viewer.m_process) {
            // Waiting needs SYNCHRONIZE, the destructor's TerminateProcess its own right, and
            // ExitCode the query right.
            viewer.m_process.reset(OpenProcess(
                SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        }
        ViewerWindowQuery query{pid, false};
        EnumWindows(&FindViewerWindow, reinterpret_cast<LPARAM>(&query));
        return query.found;
    });
    return viewer;
}

std::optional<DWORD> Viewer::ExitCode(DWORD ms) const {
    // For a running process GetExitCodeProcess gives STILL_ACTIVE (259), which would pass for a
    // real code.
    if (!Ended(ms)) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    return code;
}

bool Driver::WaitForWindow() {
    const bool up = WaitUntil(10000, [&] {
        m_hwnd = zandor::State().installWindowHandle.load();
        return m_hwnd && IsWindowVisible(m_hwnd);
    });
    if (up) Settle(100);
    return up;
}

// False stands for hidden, for no such control and for no answer from the window's thread alike.
bool Driver::Visible(const char16_t* name) {
    return Ask([&] {
               CControl* c = m_wizard.FindControl(name);
               return c && c->IsVisibleInTree();
           })
        .value_or(false);
}

bool Driver::Enabled(const char16_t* name) {
    return Ask([&] {
               CControl* c = m_wizard.FindControl(name);
               return c && c->IsEnabled();
           })
        .value_or(false);
}

bool Driver::Selected(const char16_t* name) {
    return Ask([&] {
               auto* c = m_wizard.FindControl<COption>(name);
               return c && c->IsSelected();
           })
        .value_or(false);
}

// The two markers keep a missing control and an unanswered task apart from a control whose text is
// empty.
std::u16string Driver::Text(const char16_t* name) {
    return Ask([&] {
               CControl* c = m_wizard.FindControl(name);
               return c ? c->GetText() : std::u16string(u"<none>");
           })
        .value_or(u"<gone>");
}

// A missing bar gives -1 and an unanswered task -2, so neither passes for a value of 0.
int Driver::Progress() {
    return Ask([&] {
               auto* c = m_wizard.FindControl<CProgress>(u"prgInstall");
               return c ? c->GetValue() : -1;
           })
        .value_or(-2);
}

void Driver::SetText(const char16_t* name, const std::u16string& text) {
    Ask([&] {
        if (CControl* c = m_wizard.FindControl(name)) c->SetText(text);
    });
}

void Driver::Click(const char16_t* name) {
    const auto rect = Ask([&] {
        CControl* c = m_wizard.FindControl(name);
        return c ? c->GetPos() : Rect{};
    });
    // A missing control arrives here as an empty rectangle. The assertion leaves this function but
    // not the calling case, which goes on without the click.
    ASSERT_TRUE(rect && !rect->Empty()) << "no control to click";
    const Point p = Centre(*rect);
    PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, At(p));
    PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    PostMessageW(m_hwnd, WM_LBUTTONUP, 0, At(p));
    Settle();
}

void Driver::Key(UINT message, WPARAM key, LPARAM lParam, HWND target) {
    PostMessageW(target ? target : m_hwnd, message, key, lParam);
}

void Driver::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(m_hwnd, message, wParam, lParam);
}

void Driver::Settle(int ms) {
    // A sent task is served only after everything posted before it was taken from the queue.
    Sleep(ms);
    Ask([] {});
}

bool Driver::WaitEnded(DWORD ms) {
    return WaitUntil(ms, [&] { return ended.load(); });
}

void RunWizardWith(TestWizard& wizard, const std::function<void(Driver&)>& drive) {
    Driver driver(wizard, GetCurrentThreadId());
    std::thread user([&] {
        if (driver.WaitForWindow()) {
            drive(driver);
        } else {
            ADD_FAILURE() << "the wizard did not show";
        }
        if (!driver.WaitEnded(3000)) {
            ADD_FAILURE() << "the wizard was still open after the case";
            wizard.m_iInstallState.store(CInputSetting::kFinished);
            // PostQuitMessage acts on the queue of the thread that calls it, so it must run on the
            // wizard's thread; called directly it would not end the wizard's loop.
            driver.Ask([] { PostQuitMessage(0); });
        }
    });
    EXPECT_TRUE(wizard.RunWizard());
    // Must come before the join: the driver thread waits for this flag, and without it would
    // report a wizard that is still open.
    driver.ended.store(true);
    user.join();
}

namespace {

// Atomic because the handler runs on whichever thread faulted.
std::atomic<int> g_faults{0};

// Sees every access violation of this process first, before a window procedure's caller can
// swallow it.
LONG CALLBACK CountFault(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++g_faults;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool FloodFromAnotherProcess(HWND window) {
    g_faults = 0;
    void* const watch = AddVectoredExceptionHandler(1, CountFault);
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // Swaps the file name only: C:\t\tests.exe gives C:\t\MessageFlood.exe.
    path = path.substr(0, path.rfind(L'\\')) + L"\\MessageFlood.exe";
    // The path is quoted because it may hold spaces. The handle travels as a decimal number,
    // 0x1A2B as 6699.
    std::wstring line = L"\"" + path + L"\" " + std::to_wstring(reinterpret_cast<uintptr_t>(window));
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        ADD_FAILURE() << "MessageFlood.exe did not start";
        RemoveVectoredExceptionHandler(watch);
        return false;
    }
    CloseHandle(info.hThread);
    // Stays non-zero when the wait times out, so that run returns false.
    DWORD code = 3;
    if (WaitForSingleObject(info.hProcess, 90000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(info.hProcess, &code);
    } else {
        TerminateProcess(info.hProcess, 4);
        // TerminateProcess only starts the ending; this waits for it to complete.
        WaitForSingleObject(info.hProcess, 5000);
    }
    CloseHandle(info.hProcess);
    RemoveVectoredExceptionHandler(watch);
    EXPECT_EQ(g_faults.load(), 0) << "access violations while the messages came";
    return code == 0;
}

HWND WaitForMessageBox(DWORD ms) {
    HWND box = nullptr;
    WaitUntil(ms, [&] {
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&box));
        return box != nullptr;
    });
    if (box) {
        Sleep(100);
        // The same drain as Driver::Settle, run on the thread that owns the box.
        RunOnWindowThread(box, [] {});
    }
    return box;
}

HWND AnswerViewerQuestion(HWND owner, std::u16string_view text, const char16_t* button) {
    HWND box = WaitForMessageBox(5000);
    if (!box) return nullptr;
    // A wrong text or owner is only recorded, so the box still gets its answer and does not stay
    // open.
    EXPECT_EQ(BoxText(box), text);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    if (button) {
        ClickInBox(box, button);
    } else {
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    return box;
}

// Returns once the input is posted, without settling, so the box may still be open; a caller that
// needs it closed has to wait.
void ClickInBox(HWND box, const char16_t* name) {
    const auto rect = RunOnWindowThread(box, [&] {
        CControlHost* host = CControlHost::ForWindow(box);
        CControl* c = host ? host->FindControl(name) : nullptr;
        return c && c->IsVisibleInTree() ? c->GetPos() : Rect{};
    });
    ASSERT_TRUE(rect && !rect->Empty()) << "no such button in the box";
    const Point p = Centre(*rect);
    PostMessageW(box, WM_MOUSEMOVE, 0, At(p));
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    PostMessageW(box, WM_LBUTTONUP, 0, At(p));
}

std::u16string BoxText(HWND box) {
    return RunOnWindowThread(box, [&] {
               CControlHost* host = CControlHost::ForWindow(box);
               CControl* c = host ? host->FindControl(u"lbTipInfo") : nullptr;
               return c ? c->GetText() : std::u16string();
           })
        .value_or(u"");
}

}  // namespace installtest
