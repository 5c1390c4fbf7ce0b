// The install wizard under Wine: the plug-in's own objects, a fake host whose runner plays
// the script on the worker, and a driver thread posting the user's input to the window.
#include <thread>

#include "WizardFixture.h"
#include "ui/Edit.h"

using namespace installtest;
using fakehost::FakeHost;

namespace {

TEST_F(Wizard, StartsOnTheStartPageWithTheWow64ProgramFolder) {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    ASSERT_TRUE(wow64) << "the test prefix is a 64-bit one";
    TestWizard wizard(u"sub");
    RunWizardWith(wizard, [&](Driver& d) {
        // What a 32-bit program under WOW64 is given as its program folder.
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"C:\\Program Files (x86)\\RozidUri");
        EXPECT_TRUE(d.Visible(u"pageStart"));
        EXPECT_FALSE(d.Visible(u"pageInstallOn"));
        EXPECT_FALSE(d.Visible(u"pageInstallfinish"));
        wchar_t name[64] = {};
        GetClassNameW(d.hwnd(), name, 64);
        EXPECT_STREQ(name, L"RozidUriInst");
        GetWindowTextW(d.hwnd(), name, 64);
        EXPECT_STREQ(name, L"Zandor安装程序");
        EXPECT_TRUE(GetWindowLongW(d.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        // The script's view while the wizard is open; the lower-case drive is raised.
        d.SetText(u"edtSetInstallPath", u"d:\\apps");
        host.Call(&GetInstDir);
        EXPECT_EQ(host.Pop(), std::u16string(u"D:\\apps\\sub"));
        host.Call(&GetCallbackWnd);
        EXPECT_EQ(host.Pop(), U(std::to_wstring(reinterpret_cast<uintptr_t>(d.hwnd()))));
        d.Click(u"btnClosePageStart");
    });
    EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Install).load(), nullptr);
    host.Call(&GetInstDir);
    EXPECT_EQ(host.Pop(), std::u16string(u""));
}

TEST_F(Wizard, ShowInstallKeepsTheFirst259UnitsOfItsSubFolder) {
    const std::u16string sub(300, u'q');
    host.Push(sub);
    std::u16string seen;
    // The export path: the window is the plug-in's own class, ended by a close request.
    std::thread closer([&] {
        HWND window = nullptr;
        WaitUntil(10000, [&] { return (window = zandor::State().installWindowHandle.load()); });
        Sleep(200);
        seen = zandor::ui::RunOnWindowThread(window, [] {
                   auto* w = static_cast<CInputSetting*>(zandor::ui::OpenWizard(zandor::ui::WizardKind::Install).load());
                   w->FindControl(u"edtSetInstallPath")->SetText(u"");
                   return w->ReadInstallFolder(1024);
               }).value_or(u"");
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    host.Call(&ShowInstall);
    closer.join();
    // With an empty box the sub-folder is the whole folder, its first letter raised.
    EXPECT_EQ(seen, u"Q" + sub.substr(1, 258));
    EXPECT_EQ(host.Depth(), 0u);
}

// Keys, close requests and Enter on each page, with the script holding the install open.
TEST_F(Wizard, KeysAndCloseRequestsPerPage) {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int position, HWND) {
        if (position == SETUP) {
            WaitForSingleObject(release, 20000);
            host.Call(&InstallFinish);
        }
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        UseOwnFolder(d);
        // Space on a focused button would click it; Tab would move on; Alt+F4 would close.
        d.Ask([&] { wizard.FindControl(u"btnChangeCustom")->SetFocus(); });
        const struct {
            const char* what;
            UINT message;
            WPARAM key;
            LPARAM lParam;
        } kKeys[] = {
            {"Escape", WM_KEYDOWN, VK_ESCAPE, 0},
            {"Space", WM_KEYDOWN, VK_SPACE, 0},
            {"Tab", WM_KEYDOWN, VK_TAB, 0},
            {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 << 29},
            {"Alt+Space", WM_SYSKEYDOWN, VK_SPACE, 1 << 29},
        };
        for (const auto& k : kKeys) {
            SCOPED_TRACE(k.what);
            d.Key(k.message, k.key, k.lParam);
            d.Key(k.message == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP, k.key, k.lParam);
            d.Settle(200);
            EXPECT_TRUE(d.Running());
            EXPECT_EQ(d.State(), CInputSetting::kChoosing);
            EXPECT_EQ(d.Ask([&] { return wizard.FindControl(u"pageStart")->GetFixedHeight(); })
                          .value_or(0),
                      355)
                << "custom settings opened";
        }
        // Enter without the agreement does nothing; with it, it installs. The agreement shows
        // with the custom settings only.
        d.Click(u"btnChangeCustom");
        d.Click(u"ckAgreement");
        EXPECT_FALSE(d.Selected(u"ckAgreement"));
        EXPECT_FALSE(d.Enabled(u"btnInstallNow"));
        d.Key(WM_KEYDOWN, VK_RETURN);
        d.Settle(300);
        EXPECT_EQ(d.State(), CInputSetting::kChoosing);
        d.Click(u"ckAgreement");
        EXPECT_TRUE(d.Selected(u"ckAgreement"));
        EXPECT_TRUE(d.Enabled(u"btnInstallNow"));
        d.Key(WM_KEYDOWN, VK_RETURN);
        d.Settle(300);
        EXPECT_EQ(d.State(), CInputSetting::kInstalling);
        EXPECT_TRUE(d.Visible(u"pageInstallOn"));
        EXPECT_FALSE(d.Enabled(u"btnClosePageOn"));
        EXPECT_TRUE(Exists(installFolder)) << "the check creates the folder";

        // While installing nothing but minimising works.
        for (const auto& k : kKeys) d.Key(k.message, k.key, k.lParam);
        d.Key(WM_KEYDOWN, VK_RETURN);
        d.Post(WM_CLOSE, 0, 0);
        d.Click(u"btnClosePageOn");
        d.Settle(300);
        EXPECT_TRUE(d.Running());
        EXPECT_EQ(d.State(), CInputSetting::kInstalling);
        EXPECT_TRUE(IsWindowVisible(d.hwnd()));

        SetEvent(release);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        for (const auto& k : kKeys) d.Key(k.message, k.key, k.lParam);
        d.Settle(300);
        EXPECT_TRUE(d.Running());
        d.Key(WM_KEYDOWN, VK_RETURN);
        EXPECT_TRUE(d.WaitEnded(3000)) << "Enter on the finish page ends the wizard";
    });
    CloseHandle(release);
}

TEST_F(Wizard, CloseRequestEndsTheStartPage) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Post(WM_CLOSE, 0, 0);
        EXPECT_TRUE(d.WaitEnded(3000));
    });
}

TEST_F(Wizard, PathBoxTakesEveryCharacterTyped) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        HWND edit = d.Ask([&] {
                         auto* box = wizard.FindControl<zandor::ui::CEdit>(u"edtSetInstallPath");
                         box->SetText(u"C:\\");
                         box->SetFocus();
                         return box->NativeWindow();
                     }).value_or(nullptr);
        ASSERT_TRUE(edit);
        SendMessageW(edit, EM_SETSEL, 3, 3);
        // "s" is character 115 (F4's key code), " " is 32 and "\t"-free: all must arrive.
        // The space comes as the key itself, which the loop translates into its character.
        for (wchar_t c : std::wstring(L"s pace")) {
            if (c == L' ') {
                d.Key(WM_KEYDOWN, VK_SPACE, 0, edit);
                d.Key(WM_KEYUP, VK_SPACE, 0, edit);
            } else {
                d.Key(WM_CHAR, c, 0, edit);
            }
            d.Settle(30);
        }
        d.Settle(300);
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"C:\\s pace");
        EXPECT_TRUE(d.Running());
        d.Click(u"btnClosePageStart");
    });
}

TEST_F(Wizard, CustomSettingsAndFolderStripAndLicence) {
    TestWizard wizard(u"");
    wizard.browseAnswer = u"E:\\Picked";
    RunWizardWith(wizard, [&](Driver& d) {
        auto height = [&] {
            return d.Ask([&] { return wizard.FindControl(u"pageStart")->GetFixedHeight(); })
                .value_or(0);
        };
        EXPECT_EQ(height(), 355);
        d.Click(u"btnChangeCustom");
        EXPECT_EQ(height(), 467);
        EXPECT_EQ(d.Ask([&] { return wizard.FindControl(u"pageStart")->GetBkImage().file; })
                      .value_or(""),
                  "bk_ins_01b.png");
        // The strip from right - 25 to right - 5 opens the browser; the rest of the combo not.
        const auto combo = d.Ask([&] { return wizard.FindControl(u"comSelectPath")->GetPos(); });
        ASSERT_TRUE(combo);
        const struct {
            int x, y;
            int browsed;
        } kPoints[] = {
            {combo->left + 10, (combo->top + combo->bottom) / 2, 0},
            {combo->right - 26, (combo->top + combo->bottom) / 2, 0},
            {combo->right - 25, combo->top + 5, 1},
            {combo->right - 6, combo->bottom - 6, 1},
            {combo->right - 5, (combo->top + combo->bottom) / 2, 0},
            {combo->right - 15, combo->top + 4, 0},
        };
        for (const auto& p : kPoints) {
            SCOPED_TRACE(std::to_string(p.x - combo->right) + "," + std::to_string(p.y - combo->top));
            wizard.browsed = 0;
            d.Ask([&] {
                zandor::ui::Notification n{u"dropdown", wizard.FindControl(u"comSelectPath"),
                                           {p.x, p.y}};
                wizard.Notify(n);
            });
            EXPECT_EQ(wizard.browsed.load(), p.browsed);
        }
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"E:\\Picked");
        wizard.browseAnswer = std::nullopt;  // cancelled: the box keeps its text
        d.Ask([&] {
            zandor::ui::Notification n{u"dropdown", wizard.FindControl(u"comSelectPath"),
                                       {combo->right - 15, combo->top + 10}};
            wizard.Notify(n);
        });
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"E:\\Picked");
        d.Click(u"btnAgreement");
        d.Click(u"btnChangeCustom");
        EXPECT_EQ(height(), 355);
        d.Click(u"btnClosePageStart");
    });
    ASSERT_EQ(wizard.opened.size(), 1u);
    EXPECT_EQ(wizard.opened[0], L"http://localhost/License/License.html");
}

}  // namespace
