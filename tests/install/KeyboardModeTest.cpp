// The install wizard in keyboard mode (the system's keyboard preference on): the Tab order of
// each page, and Space, Enter and Escape per control and state; and the preference followed
// while the wizard is open.
#include <vector>

#include "KeyboardDriving.h"
#include "KeyboardPreference.h"
#include "WizardFixture.h"
#include "ui/ControlHost.h"

using namespace installtest;
using fakehost::KeyboardPreference;
using Names = std::vector<std::u16string>;

namespace {

// The script holds the install open until released, then reports its end.
class HeldInstall {
public:
    // The callback keeps `this`, so the object has to outlive every run that can still call it;
    // the tests declare it before the wizard for that reason. Only the SETUP position waits. The
    // other slot returns 0 at once.
    explicit HeldInstall(FakeHost& host) : m_host(host) {
        host.onRun = [this](int position, HWND) {
            if (position == SETUP) {
                // The wait gives up after 20 seconds, so a case that fails before Release still
                // gets its InstallFinish and the worker can end.
                WaitForSingleObject(m_release, 20000);
                m_host.Call(&InstallFinish);
            }
            return 0;
        };
    }
    ~HeldInstall() {
        // A case that stopped at a failed ASSERT never released the script. Setting the event
        // again when it is already set changes nothing, and it has to happen while the handle is
        // still open.
        Release();
        CloseHandle(m_release);
    }
    void Release() { SetEvent(m_release); }

private:
    FakeHost& m_host;
    // Manual reset: once set it stays set, so a Release that comes before the script reaches its
    // wait is not lost.
    HANDLE m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// The Win32 window behind the path box, read on the wizard's thread. Null when the control is not
// found or the question gets no answer. Comparing it with KeyTarget shows where real keystrokes
// go, which the toolkit's focus name alone does not.
HWND NativeEdit(Driver& d, TestWizard& wizard) {
    return d.Ask([&] {
                auto* edit = wizard.FindControl<zandor::ui::CEdit>(u"edtSetInstallPath");
                return edit ? edit->NativeWindow() : nullptr;
            })
        .value_or(nullptr);
}

TEST_F(Wizard, KeyboardModeTabOrderPerPage) {
    // Switched on before the wizard exists, so the wizard opens in keyboard mode.
    KeyboardPreference preference(true, false);
    HeldInstall script(host);
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        UseOwnFolder(d);
        // The short start page cuts off the path row and the options below it.
        EXPECT_EQ(TabWalk(d, wizard, 5), (Names{u"btnMinPageStart", u"btnClosePageStart",
                                               u"btnInstallNow", u"btnChangeCustom",
                                               u"btnMinPageStart"}));
        // Backwards from btnMinPageStart, the first stop, the walk wraps to the last one,
        // btnChangeCustom, and then reaches btnInstallNow. The single Tab after it returns to
        // btnChangeCustom for the Space.
        EXPECT_EQ(TabWalk(d, wizard, 2, true), (Names{u"btnChangeCustom", u"btnInstallNow"}));
        Press(d, VK_TAB);
        ASSERT_EQ(FocusName(d, wizard), u"btnChangeCustom");
        Press(d, VK_SPACE);  // opens the custom settings
        // The page's fixed height is the sign that the custom settings are open. It is an ASSERT
        // because every name expected below needs the taller page.
        ASSERT_EQ(d.Ask([&] { return wizard.FindControl(u"pageStart")->GetFixedHeight(); })
                      .value_or(0),
                  467);
        // Into the native path box and out of it again, both ways.
        EXPECT_EQ(TabWalk(d, wizard, 1), (Names{u"edtSetInstallPath"}));
        // The toolkit's focus and the thread's keyboard focus are separate. Entering the box must
        // move both, and leaving it must give the keyboard back to the wizard's own window, or
        // later keys would still go to the edit.
        EXPECT_EQ(KeyTarget(d), NativeEdit(d, wizard));
        EXPECT_EQ(TabWalk(d, wizard, 1), (Names{u"ckAgreement"}));
        EXPECT_EQ(KeyTarget(d), d.hwnd());
        EXPECT_EQ(TabWalk(d, wizard, 1, true), (Names{u"edtSetInstallPath"}));
        EXPECT_EQ(KeyTarget(d), NativeEdit(d, wizard));
        EXPECT_EQ(TabWalk(d, wizard, 1, true), (Names{u"btnChangeCustom"}));
        // Six steps from btnChangeCustom take in the path box and the three options, then wrap to
        // btnMinPageStart and stop at btnClosePageStart.
        EXPECT_EQ(TabWalk(d, wizard, 6),
                  (Names{u"edtSetInstallPath", u"ckAgreement", u"btnAgreement", u"ckCreateLink",
                         u"btnMinPageStart", u"btnClosePageStart"}));

        d.Click(u"btnInstallNow");
        ASSERT_EQ(d.State(), CInputSetting::kInstalling);
        // The close button is disabled while installing.
        EXPECT_EQ(TabWalk(d, wizard, 2), (Names{u"btnMinPageOn", u"btnMinPageOn"}));

        // InstallFinish runs on the worker's thread and the page changes some time later, so the
        // test waits for the page instead of reading it at once.
        script.Release();
        ASSERT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        EXPECT_EQ(TabWalk(d, wizard, 5),
                  (Names{u"btnMinPageFinish", u"btnClosePageFinish", u"btnInstallRun",
                         u"btnInstallFinish", u"btnMinPageFinish"}));
        d.Click(u"btnInstallFinish");
    });
}

TEST_F(Wizard, KeyboardModeKeysPerControlAndState) {
    // The order counts: `where >= INSTALLING` below sends both INSTALLING and FINISH through the
    // start of an install.
    enum Where { START, CUSTOM, CUSTOM_NO_AGREEMENT, INSTALLING, FINISH };
    // NOTHING still checks state, height, agreement and path length against their values before
    // the key. TYPES means that the path grows by one character.
    enum Outcome { NOTHING, ENDS, INSTALLS, CUSTOM_OPENS, AGREEMENT_CLEARED, TYPES };
    const struct {
        const char* what;
        Where where;
        const char16_t* focus;  // null: no control has the focus
        WPARAM key;
        Outcome outcome;
    } kCases[] = {
        {"Space on btnChangeCustom", START, u"btnChangeCustom", VK_SPACE, CUSTOM_OPENS},
        {"Enter on btnChangeCustom", START, u"btnChangeCustom", VK_RETURN, CUSTOM_OPENS},
        {"Enter on btnClosePageStart", START, u"btnClosePageStart", VK_RETURN, ENDS},
        {"Enter without a focus clicks btnInstallNow", START, nullptr, VK_RETURN, INSTALLS},
        {"Space without a focus", START, nullptr, VK_SPACE, NOTHING},
        {"Escape on the start page", START, nullptr, VK_ESCAPE, ENDS},
        {"Alt+F4 on the start page", START, nullptr, VK_F4, NOTHING},
        {"Space on ckAgreement", CUSTOM, u"ckAgreement", VK_SPACE, AGREEMENT_CLEARED},
        {"Enter on ckAgreement clicks btnInstallNow", CUSTOM, u"ckAgreement", VK_RETURN, INSTALLS},
        {"Enter in the path box", CUSTOM, u"edtSetInstallPath", VK_RETURN, INSTALLS},
        {"Space in the path box", CUSTOM, u"edtSetInstallPath", VK_SPACE, TYPES},
        {"Escape in the path box", CUSTOM, u"edtSetInstallPath", VK_ESCAPE, ENDS},
        {"Enter without the agreement", CUSTOM_NO_AGREEMENT, nullptr, VK_RETURN, NOTHING},
        {"Escape while installing", INSTALLING, nullptr, VK_ESCAPE, NOTHING},
        {"Enter while installing", INSTALLING, nullptr, VK_RETURN, NOTHING},
        {"Escape on the finish page", FINISH, nullptr, VK_ESCAPE, ENDS},
        {"Enter on the finish page", FINISH, nullptr, VK_RETURN, ENDS},
        {"Space on btnInstallFinish", FINISH, u"btnInstallFinish", VK_SPACE, ENDS},
    };
    KeyboardPreference preference(true, false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new script and a new wizard, since many keys end the wizard or start
        // its install.
        HeldInstall script(host);
        TestWizard wizard(u"");
        RunWizardWith(wizard, [&](Driver& d) {
            UseOwnFolder(d);
            if (c.where == CUSTOM || c.where == CUSTOM_NO_AGREEMENT) d.Click(u"btnChangeCustom");
            // ckAgreement is cut off on the short page, so the custom settings have to be opened
            // first. This click clears it.
            if (c.where == CUSTOM_NO_AGREEMENT) d.Click(u"ckAgreement");
            if (c.where >= INSTALLING) {
                d.Click(u"btnInstallNow");
                ASSERT_EQ(d.State(), CInputSetting::kInstalling);
            }
            if (c.where == FINISH) {
                script.Release();
                ASSERT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
            }
            // Set after the clicks, because a click moves the focus too. A null focus in the table
            // removes whatever focus they left.
            d.Ask([&] { wizard.Host().SetFocus(c.focus ? wizard.FindControl(c.focus) : nullptr); });
            d.Settle();
            // Values from before the key; an outcome that should not touch one of them is compared
            // with these.
            const int state = d.State();
            const std::u16string path = d.Text(u"edtSetInstallPath");
            const bool agreement = d.Selected(u"ckAgreement");
            auto height = [&] {
                return d.Ask([&] { return wizard.FindControl(u"pageStart")->GetFixedHeight(); })
                    .value_or(0);
            };
            const int before = height();
            // With Alt held the key arrives as a system key: bit 29 of lParam is the Alt flag.
            // Press posts plain WM_KEYDOWN and WM_KEYUP, so it cannot stand for Alt+F4.
            if (c.key == VK_F4) {
                d.Key(WM_SYSKEYDOWN, VK_F4, 1 << 29);
                d.Key(WM_SYSKEYUP, VK_F4, 1 << 29);
                d.Settle(200);
            } else {
                Press(d, c.key);
            }
            // Once the wizard has ended there is no window left to question, so these cases stop
            // here.
            if (c.outcome == ENDS) {
                EXPECT_TRUE(d.WaitEnded(3000));
                return;
            }
            // A key that should do nothing gives no event to wait for, so a wrong effect gets 200
            // ms to show.
            d.Settle(200);
            EXPECT_TRUE(d.Running());
            EXPECT_EQ(d.State(), c.outcome == INSTALLS ? int(CInputSetting::kInstalling) : state);
            EXPECT_EQ(height(), c.outcome == CUSTOM_OPENS ? 467 : before);
            EXPECT_EQ(d.Selected(u"ckAgreement"), c.outcome == AGREEMENT_CLEARED ? false : agreement);
            if (c.outcome == AGREEMENT_CLEARED) EXPECT_FALSE(d.Enabled(u"btnInstallNow"));
            // The comparison adds 1 for TYPES and 0 otherwise. Only the length is checked, not
            // where the space went.
            EXPECT_EQ(d.Text(u"edtSetInstallPath").size(), path.size() + (c.outcome == TYPES));
            // Covers the INSTALLS rows and the two INSTALLING rows: the held script must be
            // released before the finish page, and its button, can appear.
            if (d.State() == CInputSetting::kInstalling) {
                script.Release();
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
                d.Click(u"btnInstallFinish");
            } else {
                d.Post(WM_CLOSE, 0, 0);
            }
        });
    }
}

// The preference is read again on each settings change: Tab and Escape act only while it is
// on, and a click leaves the focus drawn only then.
TEST_F(Wizard, KeyboardPreferenceFollowedWhileOpen) {
    KeyboardPreference preference(false, false);
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        auto focusShown = [&] {
            return d.Ask([&] { return wizard.Host().FocusVisible(); }).value_or(false);
        };
        Press(d, VK_TAB);
        EXPECT_EQ(FocusName(d, wizard), u"") << "Tab moves nothing with the preference off";
        Press(d, VK_ESCAPE);
        EXPECT_TRUE(d.Running());

        // The value is set before it is announced, so that the wizard finds the new one when it
        // reads the preference again.
        KeyboardPreference::Set(true, false);
        KeyboardPreference::Announce(d.hwnd());
        Press(d, VK_TAB);
        // With no control focused, the first Tab lands on the first stop of the page.
        EXPECT_EQ(FocusName(d, wizard), u"btnMinPageStart");
        d.Click(u"btnChangeCustom");
        EXPECT_EQ(FocusName(d, wizard), u"btnChangeCustom");
        EXPECT_TRUE(focusShown()) << "keyboard mode draws the focus after a click too";

        KeyboardPreference::Set(false, false);
        KeyboardPreference::Announce(d.hwnd());
        // The click still gives the button the toolkit's focus, but it is no longer drawn. The Tab
        // after it leaves the focus where it is.
        d.Click(u"btnChangeCustom");
        EXPECT_FALSE(focusShown());
        Press(d, VK_TAB);
        EXPECT_EQ(FocusName(d, wizard), u"btnChangeCustom");
        Press(d, VK_ESCAPE);
        EXPECT_TRUE(d.Running());
        // Escape has just been shown to do nothing, so a close request ends the wizard.
        d.Post(WM_CLOSE, 0, 0);
        EXPECT_TRUE(d.WaitEnded(3000));
    });
}

}  // namespace
