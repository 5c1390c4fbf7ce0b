// The uninstall wizard in keyboard mode: the Tab order of each page, Space, Enter and Escape
// per control and page; and the comment edit's cue, with the preference off.
#include <vector>

#include "KeyboardDriving.h"
#include "KeyboardPreference.h"
#include "UninstallSupport.h"

using namespace uninstalltest;
using fakehost::KeyboardPreference;
using installtest::FocusName;
using installtest::KeyTarget;
using installtest::Press;
using installtest::TabWalk;
using Names = std::vector<std::u16string>;

namespace {

// Looks the control up on the window's thread. Null means that the control is missing, has no
// native window yet, or that the wizard's window is gone.
HWND CommentWindow(Driver& d) {
    return d.Ask([&] {
                auto* edit = d.wizard().FindControl<zandor::ui::CEdit>(u"edtSetInstallPath");
                return edit ? edit->NativeWindow() : nullptr;
            })
        .value_or(nullptr);
}

// Reads what the native window itself holds, cue included, whereas Driver::Text asks the control
// for its text. Longer text is cut at 299 characters.
std::u16string NativeText(HWND window) {
    wchar_t text[300] = {};
    GetWindowTextW(window, text, 300);
    return installtest::U(text);
}

TEST_F(Uninstall, KeyboardModeTabOrderPerPage) {
    // The first flag turns on the keyboard preference, the second the screen-reader flag.
    KeyboardPreference preference(true, false);
    ScriptSteps script;
    host.onRun = [&](int, HWND window) { return script.Serve(window); };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        // One step more than there are stops, so the walk also shows that Tab wraps from the last
        // control to the first.
        EXPECT_EQ(TabWalk(d, wizard, 5), (Names{u"btnMinPageAsk", u"btnClosePageAsk", u"btnYes",
                                               u"btnNo", u"btnMinPageAsk"}));
        // Walking backwards from btnMinPageAsk wraps to btnNo and stops on btnYes, which the Enter
        // below depends on.
        EXPECT_EQ(TabWalk(d, wizard, 2, true), (Names{u"btnNo", u"btnYes"}));
        Press(d, VK_RETURN);  // the focused btnYes
        ASSERT_EQ(d.Page(), u"pageStart");
        // Thirteen steps end exactly on the comment edit, so the next check finds the focus there.
        EXPECT_EQ(TabWalk(d, wizard, 13),
                  (Names{u"btnMinPageStart", u"btnClosePageStart", u"ckDonotUse01", u"ckDonotUse02",
                         u"ckDonotUse03", u"ckDonotUse04", u"ckDonotUse05", u"ckFuncLess01",
                         u"ckFuncLess02", u"ckFuncLess03", u"ckOther01", u"ckOther02",
                         u"edtSetInstallPath"}));
        EXPECT_EQ(KeyTarget(d), CommentWindow(d)) << "the native edit has the keys";
        EXPECT_EQ(TabWalk(d, wizard, 3),
                  (Names{u"btnUnInstallStart", u"btnUnInstallCancel", u"btnMinPageStart"}));
        // After leaving the edit the keys must go to the wizard's own window again, or its buttons
        // would not get them.
        EXPECT_EQ(KeyTarget(d), d.hwnd());
        EXPECT_EQ(TabWalk(d, wizard, 3, true),
                  (Names{u"btnUnInstallCancel", u"btnUnInstallStart", u"edtSetInstallPath"}));
        EXPECT_EQ(KeyTarget(d), CommentWindow(d));

        d.Click(u"btnUnInstallStart");
        ASSERT_EQ(d.Page(), u"pageUnInstallOn");
        // The same name twice: the minimize button is the only stop while the uninstall runs.
        EXPECT_EQ(TabWalk(d, wizard, 2), (Names{u"btnMinPageOn", u"btnMinPageOn"}));
        script.Do([&](HWND) { host.Call(&UninstallFinish); });
        script.End();
        ASSERT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        EXPECT_EQ(TabWalk(d, wizard, 4), (Names{u"btnMinPageFinish", u"btnClosePageFinish",
                                               u"btnUnInstallFinish", u"btnMinPageFinish"}));
        d.Click(u"btnUnInstallFinish");
    });
}

// Each row starts a new wizard, brings it to a page, sets the focus, presses one key and checks
// the outcome. Ticks, comment text, state and page are compared for each outcome that leaves the
// wizard open, so a key that does something extra fails as well.
TEST_F(Uninstall, KeyboardModeKeysPerControlAndPage) {
    // The order matters: `where >= RUNNING` selects the three places that need the uninstall
    // started.
    enum Where { ASK, REASONS, RUNNING, FINISH_BY_2024, FINISH_PAGE };
    enum Outcome { NOTHING, ENDS, TO_REASONS, TICKS, STARTS, TYPES };
    const struct {
        const char* what;
        bool reader;  // the screen-reader flag instead of the keyboard preference
        Where where;
        const char16_t* focus;  // null: no control has the focus
        WPARAM key;
        Outcome outcome;
    } kCases[] = {
        {"Enter without a focus clicks btnYes", false, ASK, nullptr, VK_RETURN, TO_REASONS},
        {"Space on btnYes", false, ASK, u"btnYes", VK_SPACE, TO_REASONS},
        {"Enter on btnNo", false, ASK, u"btnNo", VK_RETURN, ENDS},
        {"Space without a focus", false, ASK, nullptr, VK_SPACE, NOTHING},
        {"Escape on pageAsk", false, ASK, nullptr, VK_ESCAPE, ENDS},
        {"screen reader: Enter clicks btnYes", true, ASK, nullptr, VK_RETURN, TO_REASONS},
        {"Space on a reason", false, REASONS, u"ckOther01", VK_SPACE, TICKS},
        {"Enter on a reason clicks btnUnInstallStart", false, REASONS, u"ckOther01", VK_RETURN,
         STARTS},
        {"Enter in the comment", false, REASONS, u"edtSetInstallPath", VK_RETURN, STARTS},
        {"Space in the comment", false, REASONS, u"edtSetInstallPath", VK_SPACE, TYPES},
        {"Enter on btnUnInstallCancel", false, REASONS, u"btnUnInstallCancel", VK_RETURN, ENDS},
        {"Escape on pageStart", false, REASONS, nullptr, VK_ESCAPE, ENDS},
        {"Escape during the run", false, RUNNING, nullptr, VK_ESCAPE, NOTHING},
        {"Enter during the run", false, RUNNING, nullptr, VK_RETURN, NOTHING},
        {"Enter on the finish page after 2024", false, FINISH_BY_2024, nullptr, VK_RETURN, NOTHING},
        {"Escape on the finish page after 2024", false, FINISH_BY_2024, nullptr, VK_ESCAPE, NOTHING},
        {"Enter on the finish page", false, FINISH_PAGE, nullptr, VK_RETURN, ENDS},
        {"Escape on the finish page", false, FINISH_PAGE, nullptr, VK_ESCAPE, ENDS},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        KeyboardPreference preference(!c.reader, c.reader);
        ScriptSteps script;
        host.onRun = [&](int, HWND window) { return script.Serve(window); };
        CInputSettingUnist wizard;
        RunWizardWith(wizard, [&](Driver& d) {
            if (c.where != ASK) d.Click(u"btnYes");
            if (c.where >= RUNNING) d.Click(u"btnUnInstallStart");
            // Posts the message straight to the window and runs no UninstallFinish, so these rows
            // cover a wizard that got 2024 alone.
            if (c.where == FINISH_BY_2024) d.Post(2024, 100);
            if (c.where == FINISH_PAGE) {
                script.Do([&](HWND) { host.Call(&UninstallFinish); });
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
            }
            // Set directly on the window's thread, because the clicks used to reach the page may
            // have moved the focus. Null clears it.
            d.Ask([&] { wizard.Host().SetFocus(c.focus ? wizard.FindControl(c.focus) : nullptr); });
            d.Settle();
            // Taken before the key, as the values to compare with when nothing should change.
            const std::u16string page = d.Page();
            const int state = d.State();
            // On the finish page the script function may still be waiting in Serve, so it is
            // released before the key closes the wizard. On earlier pages nothing waits, and the
            // event merely stays set.
            if (c.outcome == ENDS) script.End();
            Press(d, c.key);
            if (c.outcome == ENDS) {
                EXPECT_TRUE(d.WaitEnded(3000));
                // The window is gone, so there is nothing left to ask or to clean up.
                return;
            }
            // Waits longer than the default so that an unwanted effect has time to show.
            d.Settle(200);
            EXPECT_FALSE(d.ended.load());
            // Enter on ckOther01 has to start the uninstall without ticking it; only Space may
            // tick.
            const bool ticked = d.Ask([&] { return wizard.IsSelected(u"ckOther01"); }).value_or(false);
            EXPECT_EQ(ticked, c.outcome == TICKS);
            // A space in the text shows that the key reached the edit as typing and did not act on
            // a button.
            EXPECT_EQ(d.Text(u"edtSetInstallPath"), c.outcome == TYPES ? u" " : u"");
            if (c.outcome == STARTS) {
                EXPECT_EQ(d.State(), CInputSettingUnist::kRunning);
                EXPECT_EQ(d.Page(), u"pageUnInstallOn");
            } else {
                EXPECT_EQ(d.State(), state);
                EXPECT_EQ(d.Page(), c.outcome == TO_REASONS ? u"pageStart" : page);
            }
            script.End();
            // A wizard still open after the case is reported as a failure by RunWizardWith, so
            // each case closes its own. A running uninstall is finished first and left by its
            // button; the other states get WM_CLOSE.
            if (d.State() == CInputSettingUnist::kRunning) {
                host.Call(&UninstallFinish);
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
                d.Click(u"btnUnInstallFinish");
            } else {
                d.Post(WM_CLOSE, 0);
            }
        });
    }
}

// The placeholder shows while the comment is empty and unfocused; it is never the comment.
TEST_F(Uninstall, CommentPlaceholderIsACue) {
    const std::u16string placeholder(zandor::COMMENT_PLACEHOLDER);
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        // The same handle is used throughout, so the native edit has to survive the focus changes.
        HWND edit = CommentWindow(d);
        ASSERT_TRUE(edit);
        // The cue exists only in the native window. The control's text, the exported comment and
        // the mask all read as empty.
        EXPECT_EQ(NativeText(edit), placeholder);
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"");
        EXPECT_EQ(CallForText(&GetUnInstallReasonOthers), u"");
        EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"0");

        d.Click(u"edtSetInstallPath");
        // GetFocus reports the focus of the calling thread, so it has to run on the window's
        // thread.
        ASSERT_EQ(d.Ask([] { return GetFocus(); }).value_or(nullptr), edit);
        EXPECT_EQ(NativeText(edit), u"") << "the focus clears the cue";
        Press(d, 'A');
        Press(d, 'B');
        // Key presses without Shift arrive as lowercase letters.
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"ab");
        EXPECT_EQ(CallForText(&GetUnInstallReasonOthers), u"ab");
        // Bit 0 alone: a comment and no ticked option.
        EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"1");

        // Leaving it with text keeps the text; leaving it empty brings the cue back.
        d.Click(u"ckOther01");
        EXPECT_EQ(NativeText(edit), u"ab");
        d.Click(u"edtSetInstallPath");
        Press(d, VK_BACK);
        Press(d, VK_BACK);
        // Empty but still focused, so the cue must stay away until the focus leaves.
        EXPECT_EQ(NativeText(edit), u"");
        // This click does two things: it takes the focus from the edit and ticks the second option
        // counted below.
        d.Click(u"ckOther02");
        EXPECT_EQ(NativeText(edit), placeholder);
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"");
        EXPECT_EQ(CallForText(&GetUnInstallReasonOthers), u"");
        // 512 + 1024, with bit 0 clear because the returned cue is not a comment.
        EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"1536");  // ckOther01 + ckOther02
        d.Click(u"btnUnInstallCancel");
    });
}

}  // namespace
