// Another process sends every registered message id with made-up parameters to the install
// wizard and to its message box: nothing runs, nothing breaks, and the install completes.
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
