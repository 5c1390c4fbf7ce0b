// Uninstall runs whose script never reports the end: the worker ends, the wizard says why in a
// debugger line and can be left, by its close button or a close request, with no finish page;
// and messages of another process that must change nothing.
#include "UninstallSupport.h"
#include "frame/PluginState.h"

using namespace uninstalltest;
using installtest::HasLineWith;

namespace {

struct Mistake {
    const char* what;
    bool init;  // Init ran before ShowUnInstall
    bool slot;  // the un.OnUninstall slot is set
    const char16_t* cause;
};

const Mistake kMistakes[] = {
    {"ShowUnInstall before Init", false, true, u"ShowUnInstall ran before Init"},
    {"no un.OnUninstall slot", true, false, u"no un.OnUninstall function is set"},
    {"un.OnUninstall without UninstallFinish", true, true,
     u"un.OnUninstall returned without UninstallFinish"},
};

TEST_F(Uninstall, RunThatNeverReportsItsEndCanBeLeft) {
    for (const Mistake& m : kMistakes) {
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(m.what) + (byButton ? ", close button" : ", close request"));
            host.Call(&Init);
            host.Push(m.slot ? u"1" : u"0");
            host.Call(&OnUninstall);
            if (!m.init) zandor::State().extra.store(nullptr);
            std::atomic<int> ran{0};
            // Unset slots reach the fake runner as -1; only set ones count as script code.
            host.onRun = [&](int position, HWND) {
                if (position >= 0) ++ran;
                return 0;
            };
            fakehost::DebugCapture debug;
            CInputSettingUnist wizard;
            RunWizardWith(wizard, [&](Driver& d) {
                d.Click(u"btnYes");
                d.Click(u"btnUnInstallStart");
                ASSERT_EQ(d.Page(), u"pageUnInstallOn");
                ASSERT_TRUE(WaitUntil(3000, [&] { return d.Enabled(u"btnClosePageOn"); }));
                EXPECT_TRUE(HasLineWith(debug.Lines(), m.cause));
                EXPECT_EQ(d.State(), CInputSettingUnist::kRunning);
                d.Settle(1200);  // a further tick: still no finish page
                EXPECT_EQ(d.Page(), u"pageUnInstallOn");
                if (byButton) {
                    d.Click(u"btnClosePageOn");
                } else {
                    d.Post(WM_CLOSE, 0);
                }
                EXPECT_TRUE(d.WaitEnded(3000));
            });
            EXPECT_EQ(ran.load(), m.init && m.slot ? 1 : 0);
        }
    }
    host.Call(&Init);
}

// A progress of 100 reports the end as UninstallFinish does: the run is not one left behind,
// and close requests stay refused as before.
TEST_F(Uninstall, ProgressOfHundredIsAReportedEnd) {
    host.onRun = [&](int, HWND window) {
        PostMessageW(window, 2024, 100, 0);
        return 0;
    };
    fakehost::DebugCapture debug;
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        d.Settle(1200);
        d.Post(WM_CLOSE, 0);
        d.Settle();
        EXPECT_FALSE(d.ended.load());
        EXPECT_FALSE(HasLineWith(debug.Lines(), u"the run ended unreported"));
        d.Click(u"btnUnInstallFinish");
    });
}

// Another process sends every registered message id with made-up parameters to the uninstall
// wizard, before and during the run: nothing runs, nothing breaks, and the run completes.
TEST_F(Uninstall, ForeignRegisteredMessagesChangeNothing) {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int, HWND) {
        WaitForSingleObject(go, 100000);
        host.Call(&UninstallFinish);
        return 0;
    };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        EXPECT_TRUE(installtest::FloodFromAnotherProcess(d.hwnd())) << "question page";
        EXPECT_EQ(d.Page(), u"pageAsk");
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        ASSERT_EQ(d.State(), CInputSettingUnist::kRunning);
        EXPECT_TRUE(installtest::FloodFromAnotherProcess(d.hwnd())) << "running";
        EXPECT_EQ(d.Page(), u"pageUnInstallOn");
        SetEvent(go);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        d.Click(u"btnUnInstallFinish");
    });
    SetEvent(go);
    CloseHandle(go);
}

}  // namespace
