// Runs the install wizard on the test's thread while a driver thread acts as the user and the
// fake host's runner plays the script on the wizard's worker.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FakeHost.h"
#include "frame/Handles.h"
#include "install/InputSetting.h"
#include "ui/WindowTask.h"
#include "ui/WizardRegistry.h"

namespace installtest {

std::wstring W(std::u16string_view text);
std::u16string U(std::wstring_view text);

// The wizard with the system's side effects that a test cannot let happen recorded instead.
class TestWizard : public CInputSetting {
public:
    using CInputSetting::CInputSetting;
    std::vector<std::wstring> opened;  // licence pages
    std::atomic<int> browsed{0};
    std::optional<std::u16string> browseAnswer;

protected:
    void OpenUrl(const wchar_t* url) override { opened.push_back(url); }
    std::optional<std::u16string> PickFolder() override {
        ++browsed;
        return browseAnswer;
    }
};

// The user's side: everything it does goes through the window's queue or its thread.
class Driver {
public:
    Driver(TestWizard& wizard, DWORD wizardThread) : m_wizard(wizard), m_thread(wizardThread) {}
    HWND hwnd() const { return m_hwnd; }
    TestWizard& wizard() { return m_wizard; }
    bool WaitForWindow();

    template <class Fn>
    auto Ask(Fn fn) {
        return zandor::ui::RunOnWindowThread(m_hwnd, std::move(fn));
    }
    int State() const { return m_wizard.m_iInstallState.load(); }
    bool Visible(const char16_t* name);
    bool Enabled(const char16_t* name);
    bool Selected(const char16_t* name);
    std::u16string Text(const char16_t* name);
    int Progress();
    void SetText(const char16_t* name, const std::u16string& text);
    // A press and a release in the middle of the control, through the queue.
    void Click(const char16_t* name);
    void Key(UINT message, WPARAM key, LPARAM lParam = 0, HWND target = nullptr);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // Lets the window's thread work off what is queued.
    void Settle(int ms = 150);
    // Whether the wizard's loop still runs.
    bool Running() const { return !ended.load(); }
    bool WaitEnded(DWORD ms);
    std::atomic<bool> ended{false};

private:
    TestWizard& m_wizard;
    DWORD m_thread;
    HWND m_hwnd = nullptr;
};

// Runs the wizard until it ends; `drive` runs meanwhile on its own thread. When `drive`
// returns and the wizard still runs, it is ended, so a failing case cannot hang.
void RunWizardWith(TestWizard& wizard, const std::function<void(Driver&)>& drive);

// Runs MessageFlood.exe (beside this program) against `window` and waits: every registered
// message id with made-up parameters from another process. True when it ended by itself and
// found the window still answering; an access violation in this process meanwhile fails the
// test, even one a caller of the window procedure swallowed.
bool FloodFromAnotherProcess(HWND window);

// The message box that the wizard shows, when one shows within `ms`.
HWND WaitForMessageBox(DWORD ms);
void ClickInBox(HWND box, const char16_t* name);
std::u16string BoxText(HWND box);
// Waits for the running-viewer question of the wizard `owner`, checks its text and owner and
// answers it with `button` (null: the Escape key). The box, or null when none showed.
HWND AnswerViewerQuestion(HWND owner, std::u16string_view text, const char16_t* button);

// Whether one of the debugger lines holds `text`.
inline bool HasLineWith(const std::vector<std::u16string>& lines, std::u16string_view text) {
    for (const auto& line : lines)
        if (line.find(text) != std::u16string::npos) return true;
    return false;
}

template <class Ready>
bool WaitUntil(DWORD ms, Ready ready) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (ready()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

// The test viewer of the shell tests, beside this program; it quits on the exit request. A
// case never leaves one running, also when it fails: the next case would find it.
class Viewer {
public:
    // Starts one and waits until it recorded its start (its window is up by then).
    explicit Viewer(const std::wstring& record) {
        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring path = exe;
        path = path.substr(0, path.rfind(L'\\')) + L"\\Viewdesk.exe";
        std::wstring line = L"\"" + path + L"\" " + record;
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION info{};
        if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &info)) {
            m_process = zandor::ProcessHandles(info).process;
        }
        WaitUntil(5000,
                  [&] { return GetFileAttributesW(record.c_str()) != INVALID_FILE_ATTRIBUTES; });
    }
    // The viewer that something else started, waited for until its window is up (the exit
    // request goes to windows: one asked before would never quit), for up to `ms`.
    static Viewer Started(DWORD ms);
    ~Viewer() {
        if (!m_process) return;
        if (WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.get(), 9);
        WaitForSingleObject(m_process.get(), 5000);
    }
    Viewer(Viewer&&) = default;
    bool started() const { return m_process.valid(); }
    bool windowUp() const { return m_windowUp; }
    bool Ended(DWORD ms) const {
        return WaitForSingleObject(m_process.get(), ms) == WAIT_OBJECT_0;
    }
    // Its exit code, or none while it still runs after `ms`.
    std::optional<DWORD> ExitCode(DWORD ms) const;

private:
    Viewer() = default;
    zandor::UniqueHandle m_process;
    bool m_windowUp = true;  // the constructor's record is written once the window is up
};

inline std::string ReadAll(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char bytes[4096];
    DWORD read = 0;
    ReadFile(file, bytes, sizeof bytes, &read, nullptr);
    CloseHandle(file);
    return std::string(bytes, read);
}

}  // namespace installtest
