// Running viewers, the exit request and the administrator check, with real child processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FakeHost.h"
#include "ShellTestSupport.h"
#include "shell/Privileges.h"
#include "shell/Viewer.h"

using fakehost::FakeHost;
using fakehost::Utf8;
using shelltest::BinDir;
using shelltest::Child;
using shelltest::ReadText;
using shelltest::TempDir;
using shelltest::U;
using shelltest::WaitUntil;

namespace {

// Exit codes of ShellChild.
constexpr DWORD CHILD_RETURNED = 42;

// Callers put this path in quotes, so that a folder with spaces stays one argument of ShellChild.
std::wstring DllPath() { return BinDir() + L"\\ZandorSetup.dll"; }

// One test: a viewer started by another case would be found by this one.
TEST(Viewer, FoundByItsNameInAnyCaseAndAskedToQuitByTheBroadcast) {
    // Every row runs the same program under another file name, so only the name can decide whether
    // it is found. The last two rows show that a name which merely begins like the viewer's does
    // not count.
    const struct {
        const wchar_t* name;
        bool found;
    } kCases[] = {
        {L"Viewdesk.exe", true},
        {L"VIEWDESK.EXE", true},
        {L"Viewdesk2.exe", false},
        {L"Viewdesk.exe.bak", false},
    };
    // 0 means that no viewer runs. A foreign one would be found in the rows that expect none, and
    // the broadcast would ask it to quit.
    ASSERT_EQ(zandor::FindRunningViewer(), 0u) << "a viewer was already running";
    FakeHost host;
    host.CallInit();
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(U(c.name)));
        // Declared before `viewer`, so it is destroyed after it: the process has to end before the
        // folder with its program can be removed.
        TempDir dir;
        const std::wstring exe = dir / c.name;
        ASSERT_TRUE(CopyFileW((BinDir() + L"\\Viewdesk.exe").c_str(), exe.c_str(), FALSE));
        const std::wstring record = dir / L"record.txt";
        Child viewer(exe, L"\"" + record + L"\"");
        ASSERT_TRUE(viewer.started());
        // The broadcast reaches only windows that exist already, so the test first waits for the
        // viewer's own record. Until that file appears ReadText gives none, which compares
        // unequal.
        ASSERT_TRUE(WaitUntil(20000, [&] { return ReadText(record) == std::string("started\n"); }))
            << "the viewer did not open its window";

        EXPECT_EQ(zandor::FindRunningViewer(), c.found ? viewer.id() : 0u);

        const auto start = std::chrono::steady_clock::now();
        host.Call("CloseAllExistPic");
        const auto waited = std::chrono::steady_clock::now() - start;
        // The export has to hold the script for about two seconds; 1990 ms leaves a little room
        // for timer rounding.
        EXPECT_GE(waited, std::chrono::milliseconds(1990));
        EXPECT_EQ(host.Depth(), 0u);
        // This holds for the rows that are not found, too: the request goes to windows and does
        // not depend on the program's file name.
        EXPECT_EQ(viewer.Wait(10000), 0u) << "the viewer did not quit";
        EXPECT_EQ(ReadText(record), "started\nZOZ_AVER_IZOZURE\n");
        EXPECT_EQ(zandor::FindRunningViewer(), 0u);
    }
}

// Works out the membership a second way, by the SID of the built-in Administrators group, and
// compares the two answers. The null token stands for the caller's own.
TEST(Privileges, TheWineUserIsInTheAdministratorsGroup) {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                         DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &administrators));
    BOOL member = FALSE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
    FreeSid(administrators);
    EXPECT_TRUE(member);
    EXPECT_EQ(zandor::IsUserInAdminGroup(), member != FALSE);
}

// "#32770" is the system's class for dialog boxes, which message boxes use as well.
std::vector<HWND> MessageBoxesOf(const Child& child) {
    return shelltest::WindowsOf(child.id(), L"#32770");
}

TEST(Privileges, IsAdminExReturnsToTheScriptForAnAdministrator) {
    Child child(BinDir() + L"\\ShellChild.exe", L"IsAdminEx \"" + DllPath() + L"\"");
    ASSERT_TRUE(child.started());
    std::optional<DWORD> code;
    // A warning would block the child until someone answers it, so the poll reports it and presses
    // OK. `Wait(0)` only looks, and the assignment keeps the exit code for the check below.
    ASSERT_TRUE(WaitUntil(30000, [&] {
        for (HWND box : MessageBoxesOf(child)) {
            ADD_FAILURE() << "warning shown: " << Utf8(U(shelltest::WindowText(box)));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return (code = child.Wait(0)).has_value();
    }));
    EXPECT_EQ(code, CHILD_RETURNED);
}

// The "refuse" mode passes false straight to the check, so the refusal can be tested although the
// user is an administrator.
TEST(Privileges, WithoutAdministratorRightsTheWarningIsShownThenTheProcessEnds) {
    Child child(BinDir() + L"\\ShellChild.exe", L"refuse \"" + DllPath() + L"\"");
    ASSERT_TRUE(child.started());
    HWND box = nullptr;
    // Also stops when the child ends early, so a missing warning fails at once and not after 30
    // seconds.
    ASSERT_TRUE(WaitUntil(30000, [&] {
        const auto boxes = MessageBoxesOf(child);
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr || child.Wait(0).has_value();
    }));
    ASSERT_NE(box, nullptr) << "the process ended without a warning";
    EXPECT_FALSE(child.Wait(300).has_value()) << "the process did not wait for the user";

    EXPECT_EQ(shelltest::WindowText(box), L"警告");
    std::vector<std::wstring> texts;
    // Static controls without text, such as one that holds an icon, are left out so that only the
    // message is compared.
    for (HWND label : shelltest::ControlsOf(box, L"Static")) {
        const std::wstring text = shelltest::WindowText(label);
        if (!text.empty()) texts.push_back(text);
    }
    EXPECT_EQ(texts, std::vector<std::wstring>{L"检测到本机没有管理员权限"});
    const auto buttons = shelltest::ControlsOf(box, L"Button");
    ASSERT_EQ(buttons.size(), 1u) << "MB_OK has one button";
    EXPECT_EQ(GetDlgCtrlID(buttons.front()), IDOK);

    // Carries the same values as a real click: id and notification code in one word, the button's
    // handle in the other. Posting does not wait for the other process.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(buttons.front()));
    // Exit code 0 shows that the process ended inside the call; had the call returned, ShellChild
    // would have given 42.
    EXPECT_EQ(child.Wait(20000), 0u);
}

}  // namespace
