// Runs the uninstall wizard on the test's thread while a driver thread acts as the user and the
// fake host's runner plays the script's uninstall function on the wizard's worker.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "FakeHost.h"
#include "WizardSupport.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Progress.h"
#include "uninstall/InputSettingUnist.h"

ZANDOR_EXPORT(Init);
ZANDOR_EXPORT(OnUninstall);
ZANDOR_EXPORT(ShowUnInstall);
ZANDOR_EXPORT(SetUninstProgress);
ZANDOR_EXPORT(UninstallFinish);
ZANDOR_EXPORT(GetUnInstallReasonNo);
ZANDOR_EXPORT(GetUnInstallReasonOthers);
ZANDOR_EXPORT(GetCheckValue);

namespace uninstalltest {

using installtest::U;
using installtest::W;
using installtest::WaitUntil;
using zandor::ui::CControl;
using zandor::ui::Point;
using zandor::ui::Rect;

constexpr const char16_t* PAGES[] = {u"pageAsk", u"pageStart", u"pageUnInstallOn",
                                     u"pageUnInstallfinish"};

inline std::wstring DesktopLink() {
    wchar_t path[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_DESKTOPDIRECTORY, TRUE);
    return std::wstring(path) + L"\\Zandor.lnk";
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The user's side: everything it does goes through the window's queue or its thread.
class Driver {
public:
    explicit Driver(CInputSettingUnist& wizard) : m_wizard(wizard) {}
    HWND hwnd() const { return m_hwnd; }
    CInputSettingUnist& wizard() { return m_wizard; }
    int State() const { return m_wizard.m_iUninstallState.load(); }

    bool WaitForWindow() {
        const bool up = WaitUntil(10000, [&] {
            m_hwnd = m_wizard.WindowFromAnyThread();
            return m_hwnd && IsWindowVisible(m_hwnd);
        });
        if (up) Settle(100);
        return up;
    }
    template <class Fn>
    auto Ask(Fn fn) {
        return zandor::ui::RunOnWindowThread(m_hwnd, std::move(fn));
    }
    // The one page shown, or "" when none or several are.
    std::u16string Page() {
        return Ask([&] {
                   std::u16string shown;
                   for (const char16_t* page : PAGES) {
                       CControl* c = m_wizard.FindControl(page);
                       if (c && c->IsVisibleInTree()) shown += shown.empty() ? page : u"+";
                   }
                   return shown.find(u'+') == std::u16string::npos ? shown : u"";
               })
            .value_or(u"<gone>");
    }
    int Progress() {
        return Ask([&] {
                   auto* c = m_wizard.FindControl<zandor::ui::CProgress>(u"prgUnInstall");
                   return c ? c->GetValue() : -1;
               })
            .value_or(-2);
    }
    bool Enabled(const char16_t* name) {
        return Ask([&] {
                   CControl* c = m_wizard.FindControl(name);
                   return c && c->IsEnabled();
               })
            .value_or(false);
    }
    void SetText(const char16_t* name, const std::u16string& text) {
        Ask([&] {
            if (CControl* c = m_wizard.FindControl(name)) c->SetText(text);
        });
    }
    std::u16string Text(const char16_t* name) {
        return Ask([&] {
                   CControl* c = m_wizard.FindControl(name);
                   return c ? c->GetText() : std::u16string(u"<none>");
               })
            .value_or(u"<gone>");
    }
    // The native edit behind the comment, focused as a click would leave it.
    HWND FocusComment() {
        return Ask([&] {
                   auto* edit = m_wizard.FindControl<zandor::ui::CEdit>(u"edtSetInstallPath");
                   HWND native = edit ? edit->NativeWindow() : nullptr;
                   if (native) SetFocus(native);
                   return native;
               })
            .value_or(nullptr);
    }
    // A press and a release in the middle of the control, through the queue.
    void Click(const char16_t* name) {
        const auto rect = Ask([&] {
            CControl* c = m_wizard.FindControl(name);
            return c && c->IsVisibleInTree() ? c->GetPos() : Rect{};
        });
        ASSERT_TRUE(rect && !rect->Empty()) << "no visible control to click";
        const LPARAM at =
            MAKELPARAM((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
        PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, at);
        PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(m_hwnd, WM_LBUTTONUP, 0, at);
        Settle();
    }
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0, HWND target = nullptr) {
        PostMessageW(target ? target : m_hwnd, message, wParam, lParam);
    }
    // Lets the window's thread work off what is queued.
    void Settle(int ms = 150) {
        Sleep(ms);
        Ask([] {});
    }
    bool WaitEnded(DWORD ms) {
        return WaitUntil(ms, [&] { return ended.load(); });
    }
    std::atomic<bool> ended{false};

private:
    CInputSettingUnist& m_wizard;
    HWND m_hwnd = nullptr;
};

// Runs the wizard until it ends; `drive` runs meanwhile on its own thread. A wizard still open
// after `drive` is ended, so a failing case cannot hang.
inline void RunWizardWith(CInputSettingUnist& wizard, const std::function<void(Driver&)>& drive) {
    Driver driver(wizard);
    std::thread user([&] {
        if (driver.WaitForWindow()) {
            drive(driver);
        } else {
            ADD_FAILURE() << "the wizard did not show";
        }
        if (!driver.WaitEnded(3000)) {
            ADD_FAILURE() << "the wizard was still open after the case";
            driver.Ask([] { PostQuitMessage(0); });
        }
    });
    EXPECT_TRUE(wizard.RunWizard());
    driver.ended.store(true);
    user.join();
}

// The fake host with the uninstall slot set; the script's function is `onRun` at position 0.
class Uninstall : public testing::Test {
protected:
    void SetUp() override {
        host.CallInit();
        host.Call(&Init);
        host.Push(u"1");
        host.Call(&OnUninstall);
        zandor::State().exitMessage = RegisterWindowMessageW(L"ZOZ_AVER_IZOZURE");
        DeleteFileW(DesktopLink().c_str());
    }
    void TearDown() override {
        host.onRun = nullptr;
        DeleteFileW(DesktopLink().c_str());
    }
    std::u16string CallForText(fakehost::FakeHost::ExportFn fn) {
        host.Call(fn);
        return host.Pop().value_or(u"<nothing>");
    }

    fakehost::FakeHost host;
};

// A script function that waits for the test to tell it what to do next, so that the run stays
// open while the test acts as the user.
class ScriptSteps {
public:
    ScriptSteps() : m_step(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
                    m_done(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~ScriptSteps() {
        CloseHandle(m_step);
        CloseHandle(m_done);
    }
    // The runner's body: runs each step given, returns when given none.
    int Serve(HWND window) {
        for (;;) {
            if (WaitForSingleObject(m_step, 20000) != WAIT_OBJECT_0) return 0;
            std::function<void(HWND)> action = std::move(m_action);
            if (!action) return 0;
            action(window);
            SetEvent(m_done);
        }
    }
    bool Do(std::function<void(HWND)> action) {
        m_action = std::move(action);
        SetEvent(m_step);
        return WaitForSingleObject(m_done, 10000) == WAIT_OBJECT_0;
    }
    void End() {
        m_action = nullptr;
        SetEvent(m_step);
    }

private:
    HANDLE m_step;
    HANDLE m_done;
    std::function<void(HWND)> m_action;
};

}  // namespace uninstalltest
