// Messages that do not come the usual way: every registered message id with made-up
// parameters from another process (to the install wizard and its message box: nothing runs,
// nothing breaks, the install completes), and progress dispatched by a loop of the system's.
#include "WizardFixture.h"

using namespace installtest;

namespace {

TEST_F(Wizard, ForeignRegisteredMessagesChangeNothing) {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int position, HWND window) {
        if (position != SETUP) return 0;
        WaitForSingleObject(go, 100000);
        PostMessageW(window, 2024, 50, 0);
        host.Call(&InstallFinish);
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        EXPECT_TRUE(FloodFromAnotherProcess(d.hwnd())) << "start page";
        d.SetText(u"edtSetInstallPath", u"");
        d.Click(u"btnInstallNow");
        HWND box = WaitForMessageBox(5000);
        ASSERT_TRUE(box) << "no notice";
        EXPECT_TRUE(FloodFromAnotherProcess(box)) << "message box";
        EXPECT_EQ(BoxText(box), u"您输入的路径不合法。");
        ClickInBox(box, u"btnOnlyOk");
        EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        ASSERT_EQ(d.State(), CInputSetting::kInstalling);
        EXPECT_TRUE(FloodFromAnotherProcess(d.hwnd())) << "installing";
        EXPECT_TRUE(d.Visible(u"pageInstallOn"));
        SetEvent(go);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        EXPECT_TRUE(WaitUntil(2500, [] { return Exists(ProductLink()); }));
        d.Click(u"btnInstallFinish");
    });
    SetEvent(go);
    CloseHandle(go);
}

}  // namespace

// The folder browser runs a loop of the system's, which knows no toolkit filter: progress the
// worker posts meanwhile still reaches the bar.
class BareLoopWizard : public TestWizard {
public:
    using TestWizard::TestWizard;
    std::atomic<bool> looped{false};

protected:
    std::optional<std::u16string> PickFolder() override {
        PostMessageW(GetHWND(), 2024, 40, 0);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (msg.message == 2024) break;
        }
        looped = true;
        return std::nullopt;
    }
};

TEST_F(Wizard, ProgressReachesTheBarWhileAnotherLoopRuns) {
    BareLoopWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnChangeCustom");  // the path box shows with the custom settings
        const auto combo = d.Ask([&] { return wizard.FindControl(u"comSelectPath")->GetPos(); });
        ASSERT_TRUE(combo);
        const LPARAM strip = MAKELPARAM(combo->right - 15, combo->top + 10);
        d.Post(WM_MOUSEMOVE, 0, strip);
        d.Post(WM_LBUTTONDOWN, MK_LBUTTON, strip);
        d.Post(WM_LBUTTONUP, 0, strip);
        ASSERT_TRUE(WaitUntil(3000, [&] { return wizard.looped.load(); }));
        EXPECT_EQ(d.Progress(), 40);
        d.Click(u"btnClosePageStart");
    });
}
