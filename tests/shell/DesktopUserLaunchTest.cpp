// Starting the viewer and the licence page for the user: through the desktop shell when the
// installer is elevated, today's start otherwise or when the shell cannot.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "ShellTestSupport.h"
#include "frame/Wide.h"
#include "shell/DesktopUserLaunch.h"

using shelltest::BinDir;
using shelltest::WaitUntil;
using zandor::LaunchRoute;

namespace {

TEST(DesktopUserLaunch, ElevatedGoesThroughTheShellAndStartsDirectlyOnlyWhenItCannot) {
    const struct {
        const char* why;
        bool elevated, shellTakes, directWorks;
        LaunchRoute route;
        int shellCalls, directCalls;
    } kCases[] = {
        {"not elevated: today's start, the shell is not asked", false, true, true, LaunchRoute::kDirect, 0, 1},
        {"elevated: the shell, and only the shell", true, true, true, LaunchRoute::kDesktopShell, 1, 0},
        {"elevated without a desktop shell", true, false, true, LaunchRoute::kDirect, 1, 1},
        {"elevated, nothing starts", true, false, false, LaunchRoute::kNone, 1, 1},
        {"not elevated, the start fails", false, true, false, LaunchRoute::kNone, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        int shellCalls = 0, directCalls = 0;
        const zandor::LaunchRequest request{u"C:\\Apps\\Viewdesk.exe", u"C:\\Apps"};
        const zandor::LaunchSystem system{[&] { return c.elevated; },
                                          [&](const zandor::LaunchRequest& asked) {
                                              EXPECT_EQ(asked.file, request.file);
                                              EXPECT_EQ(asked.directory, request.directory);
                                              ++shellCalls;
                                              return c.shellTakes;
                                          }};
        EXPECT_EQ(zandor::LaunchForUser(request, system, [&] { ++directCalls; return c.directWorks; }),
                  c.route);
        EXPECT_EQ(shellCalls, c.shellCalls);
        EXPECT_EQ(directCalls, c.directCalls);
    }
}

// Under Wine the desktop shell runs elevated like every process, so the route declines (the test
// says what it found): declining must start nothing, and where it is taken the program runs.
TEST(DesktopUserLaunch, TheDesktopShellRouteStartsTheProgramOrReportsThatItCannot) {
    const shelltest::TempDir dir;
    const std::wstring program = dir / L"launched.exe";
    const std::wstring marker = program + L".ran";
    ASSERT_TRUE(CopyFileW((BinDir() + L"\\ShellChild.exe").c_str(), program.c_str(), FALSE));
    DeleteFileW(marker.c_str());
    const zandor::LaunchSystem real = zandor::RealLaunchSystem();
    const bool elevated = real.isElevated();
    const bool taken = real.startAsDesktopUser({std::u16string(zandor::FromWide(program.c_str())),
                                                std::u16string(zandor::FromWide(dir.path().c_str()))});
    std::cout << "elevated: " << elevated << ", desktop shell took the start: " << taken << "\n";
    testing::Test::RecordProperty("desktop_shell_route", taken ? "taken" : "declined");
    const auto ran = [&] { return shelltest::Exists(marker); };
    if (taken) {
        EXPECT_TRUE(WaitUntil(5000, ran));
    } else {
        Sleep(500);
        EXPECT_FALSE(ran());
    }
}

}  // namespace
