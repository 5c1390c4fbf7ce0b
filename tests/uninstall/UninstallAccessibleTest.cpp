// Screen readers and the uninstall wizard: the accessible tree of each page against the
// controls themselves, from another thread and from another process.
#include "AccessibleCheck.h"
#include "UninstallSupport.h"

using namespace uninstalltest;
using installtest::ExpectPage;
using installtest::Expected;
using installtest::kCheck;
using installtest::kPush;
using installtest::kStatic;
using installtest::kText;

namespace {

// Each row gives a name, a role and the text a reader should get. Labels carry their own text in
// the first column too.
const std::vector<Expected> kAskPage = {
    {u"Zandor卸载", kStatic, u"Zandor卸载"},
    {u"btnMinPageAsk", kPush, u"最小化"},
    {u"btnClosePageAsk", kPush, u"关闭"},
    {u"btnYes", kPush, u"确定"},
    {u"btnNo", kPush, u"取消"},
};
// The options stand in the same order as the bits of the reason mask. The comment edit is listed
// with its prompt as the text.
const std::vector<Expected> kReasonsPage = {
    {u"Zandor卸载", kStatic, u"Zandor卸载"},
    {u"btnMinPageStart", kPush, u"最小化"},
    {u"btnClosePageStart", kPush, u"关闭"},
    {u"请您选择卸载Zandor的原因以帮助我们改进产品。", kStatic,
     u"请您选择卸载Zandor的原因以帮助我们改进产品。"},
    {u"无法正常使用", kStatic, u"无法正常使用"},
    {u"ckDonotUse01", kCheck, u"程序出错无法运行"},
    {u"ckDonotUse02", kCheck, u"崩溃或无故退出"},
    {u"ckDonotUse03", kCheck, u"CPU或内存占用过高"},
    {u"ckDonotUse04", kCheck, u"看图卡"},
    {u"ckDonotUse05", kCheck, u"与其他软件冲突"},
    {u"功能不给力", kStatic, u"功能不给力"},
    {u"ckFuncLess01", kCheck, u"图片加载速度慢"},
    {u"ckFuncLess02", kCheck, u"该软件对我没有用"},
    {u"ckFuncLess03", kCheck, u"没有我要的功能"},
    {u"其他原因", kStatic, u"其他原因"},
    {u"ckOther01", kCheck, u"操作不方便"},
    {u"ckOther02", kCheck, u"升级到最新版本"},
    {u"edtSetInstallPath", kText, u"请输入您的意见或建议："},
    {u"btnUnInstallStart", kPush, u"开始卸载"},
    {u"btnUnInstallCancel", kPush, u"取消"},
};
// The close button is listed here although the Tab key skips it on this page.
const std::vector<Expected> kRunningPage = {
    {u"Zandor卸载", kStatic, u"Zandor卸载"},
    {u"btnMinPageOn", kPush, u"最小化"},
    {u"btnClosePageOn", kPush, u"关闭"},
    {u"正在移除Zandor，请稍候...", kStatic, u"正在移除Zandor，请稍候..."},
    {u"prgUnInstall", ROLE_SYSTEM_PROGRESSBAR, u""},
};
const std::vector<Expected> kFinishPage = {
    {u"Zandor卸载", kStatic, u"Zandor卸载"},
    {u"btnMinPageFinish", kPush, u"最小化"},
    {u"btnClosePageFinish", kPush, u"关闭"},
    {u"btnUnInstallFinish", kPush, u"完成"},
};

TEST_F(Uninstall, ReadersFindEachPageAsItsControlsShowIt) {
    ScriptSteps script;
    // The lambda refers to the local `script`. The fixture's TearDown clears onRun after the test
    // body, so it does not outlive its target there.
    host.onRun = [&](int, HWND window) { return script.Serve(window); };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        ExpectPage(d.hwnd(), kAskPage, "question");
        d.Click(u"btnYes");
        // Ticks an option first, so the page is compared in a changed state and not only as it
        // first appears.
        d.Click(u"ckFuncLess02");
        ExpectPage(d.hwnd(), kReasonsPage, "reasons");
        d.Click(u"btnUnInstallStart");
        ASSERT_EQ(d.State(), CInputSettingUnist::kRunning);
        // Runs on the thread that plays the script, and returns once the step is done or 10
        // seconds have passed. The value is pushed before the call because exports take their
        // arguments from the host's stack.
        ASSERT_TRUE(script.Do([&](HWND) {
            host.Push(u"64");
            host.Call(&SetUninstProgress);
        }));
        // Lets the window's thread work off what the progress call may have queued before the tree
        // is read.
        d.Settle();
        ExpectPage(d.hwnd(), kRunningPage, "running");
        ASSERT_TRUE(script.Do([&](HWND) { host.Call(&UninstallFinish); }));
        // The finish page does not have to be there when UninstallFinish returns, so it is polled
        // for up to 2.5 seconds.
        EXPECT_TRUE(WaitUntil(2500, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        // Hands Serve an empty action, which makes it return. This must come after the last Do, as
        // both write the same action.
        script.End();
        ExpectPage(d.hwnd(), kFinishPage, "finish");
        d.Click(u"btnUnInstallFinish");
        EXPECT_TRUE(d.WaitEnded(3000));
    });
}

}  // namespace
