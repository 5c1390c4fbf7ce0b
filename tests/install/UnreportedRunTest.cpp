// Install runs whose script never reports the end: the worker ends, the wizard says why in a
// debugger line and can be left, by its close button or a close request, with no finish page.
#include "WizardFixture.h"

using namespace installtest;

namespace {

struct Mistake {
    const char* what;
    bool init;        // Init ran before ShowInstall
    bool slot;        // the OnSetup slot is set
    const char16_t* cause;
};

const Mistake kMistakes[] = {
    {"ShowInstall before Init", false, true, u"ShowInstall ran before Init"},
    {"no OnSetup slot", true, false, u"no OnSetup function is set"},
    {"OnSetup without InstallFinish", true, true, u"OnSetup returned without InstallFinish"},
};

TEST_F(Wizard, RunThatNeverReportsItsEndCanBeLeft) {
    for (const Mistake& m : kMistakes) {
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(m.what) + (byButton ? ", close button" : ", close request"));
            host.Call(&Init);
            host.Push(m.slot ? u"1" : u"0");
            host.Call(&OnSetup);
            if (!m.init) zandor::State().extra.store(nullptr);
            std::atomic<int> ran{0};
            // Unset slots reach the fake runner as -1; only set ones count as script code.
            host.onRun = [&](int position, HWND) {
                if (position >= 0) ++ran;
                return 0;
            };
            fakehost::DebugCapture debug;
            TestWizard wizard(u"");
            RunWizardWith(wizard, [&](Driver& d) {
                UseOwnFolder(d);
                d.Click(u"btnInstallNow");
                ASSERT_TRUE(d.Visible(u"pageInstallOn"));
                // The worker ends at once; the next tick finds nothing reported.
                ASSERT_TRUE(WaitUntil(3000, [&] { return d.Enabled(u"btnClosePageOn"); }));
                EXPECT_TRUE(HasLineWith(debug.Lines(), m.cause));
                EXPECT_EQ(d.State(), CInputSetting::kInstalling);
                d.Settle(1200);  // a further tick: still no finish page and no links
                EXPECT_TRUE(d.Visible(u"pageInstallOn"));
                EXPECT_FALSE(d.Visible(u"pageInstallfinish"));
                EXPECT_FALSE(Exists(ProductLink()));
                if (byButton) {
                    d.Click(u"btnClosePageOn");
                } else {
                    d.Post(WM_CLOSE, 0, 0);
                }
                EXPECT_TRUE(d.WaitEnded(3000));
            });
            // Before Init no script code can run; otherwise only the OnSetupPost slot runs
            // when OnSetup is unset.
            EXPECT_EQ(ran.load(), !m.init ? 0 : m.slot ? 2 : 1);
        }
    }
    host.Call(&Init);
}

}  // namespace
