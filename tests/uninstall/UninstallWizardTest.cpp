// The uninstall wizard under Wine: its pages and buttons, keys per state, the viewer question,
// the run with its progress and survey, and its end while the worker still reports.
#include <algorithm>
#include <vector>

#include "UninstallSupport.h"
#include "frame/Text.h"
#include "ui/CommMessageBox.h"

using namespace uninstalltest;
using installtest::AnswerViewerQuestion;
using installtest::ClickInBox;
using installtest::WaitForMessageBox;

namespace {

// Bit 29 of a WM_SYSKEYDOWN's lParam says that Alt was held. The posted F4 needs it to look like a
// real Alt+F4.
constexpr LPARAM ALT_DOWN = 1 << 29;

TEST_F(Uninstall, OpensOnTheAskPageAsItsOwnWindowClass) {
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        EXPECT_EQ(d.Page(), u"pageAsk");
        wchar_t text[64] = {};
        GetClassNameW(d.hwnd(), text, 64);
        EXPECT_STREQ(text, L"RozidUriUninst");
        GetWindowTextW(d.hwnd(), text, 64);
        EXPECT_STREQ(text, L"Zandor卸载程序");
        EXPECT_TRUE(GetWindowLongW(d.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT r{};
        GetWindowRect(d.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, 494);  // the layout's size, whatever page size is recorded
        EXPECT_EQ(r.bottom - r.top, 369);
        // The slot for the uninstall kind holds the wizard's address while it is open and must be
        // null again once the run returns. The exports' answers depend on whether a wizard is
        // open, so a pointer left behind would outlive its object.
        EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load(), &wizard);
        d.Click(u"btnNo");
    });
    EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load(), nullptr);
}

TEST_F(Uninstall, ButtonsMoveOrEndTheWizardBeforeTheRun) {
    // The clicks are made in the order listed, so a case on the reasons page starts with btnYes.
    // None of them clicks btnUnInstallStart, which is why the cases that stay open must still be
    // in kIdle.
    const struct {
        const char* what;
        std::vector<const char16_t*> clicks;
        const char16_t* page;  // null: the wizard has ended
        bool minimised;
    } kCases[] = {
        {"btnNo", {u"btnNo"}, nullptr, false},
        {"btnClosePageAsk", {u"btnClosePageAsk"}, nullptr, false},
        {"btnYes", {u"btnYes"}, u"pageStart", false},
        {"btnClosePageStart", {u"btnYes", u"btnClosePageStart"}, nullptr, false},
        {"btnUnInstallCancel", {u"btnYes", u"btnUnInstallCancel"}, nullptr, false},
        {"a reason option", {u"btnYes", u"ckOther01"}, u"pageStart", false},
        {"btnMinPageAsk", {u"btnMinPageAsk"}, u"pageAsk", true},
        {"btnMinPageStart", {u"btnYes", u"btnMinPageStart"}, u"pageStart", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CInputSettingUnist wizard;
        RunWizardWith(wizard, [&](Driver& d) {
            for (const char16_t* name : c.clicks) d.Click(name);
            if (!c.page) {
                EXPECT_TRUE(d.WaitEnded(3000));
                return;
            }
            EXPECT_EQ(d.Page(), c.page);
            EXPECT_EQ(IsIconic(d.hwnd()) != FALSE, c.minimised);
            EXPECT_EQ(d.State(), CInputSettingUnist::kIdle);
            // None of the clicks in these cases ended the wizard, so a close request does. It is
            // accepted because the state is still kIdle, even when the window is minimised.
            d.Post(WM_CLOSE, 0);
        });
    }
}

// Escape, Alt+F4 and Space never act; Enter ends the wizard except during the run.
TEST_F(Uninstall, KeysPerState) {
    // The order matters: values from RUNNING on start the uninstall, and all but ASK first click
    // btnYes. A new place before the run must therefore stand before RUNNING. The two finish
    // values show the same page but differ in state: 2024 with 100 leaves the run going, while
    // UninstallFinish reports its end, and so Enter is refused in one and accepted in the other.
    enum Where { ASK, REASONS, COMMENT, RUNNING, FINISH_BY_2024, FINISH_PAGE };
    const struct {
        const char* what;
        Where where;
        UINT message;
        WPARAM key;
        LPARAM lParam;
        bool ends;
    } kCases[] = {
        {"Escape on pageAsk", ASK, WM_KEYDOWN, VK_ESCAPE, 0, false},
        {"Escape in the comment", COMMENT, WM_KEYDOWN, VK_ESCAPE, 0, false},
        {"Escape during the run", RUNNING, WM_KEYDOWN, VK_ESCAPE, 0, false},
        {"Escape on the finish page", FINISH_PAGE, WM_KEYDOWN, VK_ESCAPE, 0, false},
        {"Alt+F4 on pageAsk", ASK, WM_SYSKEYDOWN, VK_F4, ALT_DOWN, false},
        {"Alt+F4 on pageStart", REASONS, WM_SYSKEYDOWN, VK_F4, ALT_DOWN, false},
        {"Alt+F4 on the finish page", FINISH_PAGE, WM_SYSKEYDOWN, VK_F4, ALT_DOWN, false},
        {"Space on pageAsk", ASK, WM_KEYDOWN, VK_SPACE, 0, false},
        {"Space on the finish page", FINISH_PAGE, WM_KEYDOWN, VK_SPACE, 0, false},
        {"Enter on pageAsk", ASK, WM_KEYDOWN, VK_RETURN, 0, true},
        {"Enter on pageStart", REASONS, WM_KEYDOWN, VK_RETURN, 0, true},
        {"Enter in the comment", COMMENT, WM_KEYDOWN, VK_RETURN, 0, true},
        {"Enter during the run", RUNNING, WM_KEYDOWN, VK_RETURN, 0, false},
        {"Enter on the finish page after 2024", FINISH_BY_2024, WM_KEYDOWN, VK_RETURN, 0, false},
        {"Enter on the finish page", FINISH_PAGE, WM_KEYDOWN, VK_RETURN, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptSteps script;
        // Serve holds the worker inside the script function, carrying out the steps passed to Do,
        // until End is called. This keeps the wizard in the wanted state for as long as the key is
        // being tried.
        host.onRun = [&](int, HWND window) { return script.Serve(window); };
        CInputSettingUnist wizard;
        bool started = false;
        RunWizardWith(wizard, [&](Driver& d) {
            HWND target = nullptr;
            if (c.where != ASK) d.Click(u"btnYes");
            if (c.where == COMMENT) target = d.FocusComment();
            if (c.where >= RUNNING) {
                d.Click(u"btnUnInstallStart");
                started = true;
            }
            if (c.where == FINISH_BY_2024) d.Post(2024, 100);
            if (c.where == FINISH_PAGE) {
                script.Do([&](HWND) { host.Call(&UninstallFinish); });
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
            }
            d.Settle();
            const std::u16string before = d.Page();
            // The script function stays inside the run until the key has been seen.
            if (c.ends) script.End();
            // The target is null except in the comment cases, where the key goes to the focused
            // edit. That shows that Enter and Escape are handled the same way when a child control
            // has the focus.
            d.Post(c.message, c.key, c.lParam, target);
            d.Settle(300);
            // A key that should end the wizard gets up to 3 seconds to do so. For the others the
            // 300 ms settle before this line is the waiting time, and a wait of 0 just reads the
            // result.
            EXPECT_EQ(d.WaitEnded(c.ends ? 3000 : 0), c.ends);
            if (c.ends) return;
            EXPECT_EQ(d.Page(), before);
            script.End();
            // The script function has been let go without reporting an end, so the report is made
            // here to bring up the page that holds btnUnInstallFinish. FINISH_BY_2024 already
            // shows that page and needs no such call.
            if (c.where == RUNNING) {
                host.Call(&UninstallFinish);
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
            }
            if (started) {
                d.Click(u"btnUnInstallFinish");
            } else {
                d.Post(WM_CLOSE, 0);
            }
        });
    }
}

TEST_F(Uninstall, CommentTakesTypedSAndSpaces) {
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        // Emptying the edit first removes the placeholder, so the text read later consists of the
        // typed characters alone.
        d.SetText(u"edtSetInstallPath", u"");
        HWND edit = d.FocusComment();
        ASSERT_TRUE(edit);
        // Key-downs that the window's loop translates into the characters 's', ' ', 's'.
        for (WPARAM key : {WPARAM('S'), WPARAM(VK_SPACE), WPARAM('S')}) {
            // An lParam of 1 is a repeat count of one. The key-up's 0xC0000001 also sets bits 30
            // and 31, previously down and now released, as for a real key. Shift is not held, so
            // VK 'S' becomes a lower-case s.
            d.Post(WM_KEYDOWN, key, 1, edit);
            d.Post(WM_KEYUP, key, 0xC0000001, edit);
        }
        d.Settle(300);
        EXPECT_EQ(d.Text(u"edtSetInstallPath"), u"s s");
        EXPECT_EQ(CallForText(&GetUnInstallReasonOthers), u"s s");
        // No option is ticked, so the value is just bit 0, which stands for a comment being
        // present.
        EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"1");
        EXPECT_EQ(d.Page(), u"pageStart");
        d.Click(u"btnUnInstallCancel");
    });
}

// What the script's uninstall function reads for each state of the reasons page.
TEST_F(Uninstall, ScriptReadsTheSurveyOnTheWorker) {
    const std::u16string placeholder(zandor::COMMENT_PLACEHOLDER);
    // The order is that of the mask's bits: the option at index i counts as bit i + 1, since bit 0
    // belongs to the comment. ckDonotUse01 is 2, ckFuncLess01 is 64, ckFuncLess03 is 256 and
    // ckOther02 is 1024.
    const std::vector<const char16_t*> all = {
        u"ckDonotUse01", u"ckDonotUse02", u"ckDonotUse03", u"ckDonotUse04", u"ckDonotUse05",
        u"ckFuncLess01", u"ckFuncLess02", u"ckFuncLess03", u"ckOther01",    u"ckOther02"};
    // The mask is the sum of the ticked options' bits plus 1 for a comment. All ten and a comment
    // give 2046 + 1 = 2047; ckDonotUse01 and ckFuncLess01 without one give 2 + 64 = 66. The
    // untouched placeholder counts as no comment, but once a character is added the whole text
    // counts, placeholder included.
    const struct {
        const char* what;
        std::vector<const char16_t*> ticks;
        std::u16string comment;  // the edit's text
        std::u16string mask;
        std::u16string others;
    } kCases[] = {
        {"nothing ticked, placeholder untouched", {}, placeholder, u"0", u""},
        {"all ten and a comment", all, u"too slow", u"2047", u"too slow"},
        {"a Chinese comment", {u"ckFuncLess03"}, u"太慢了", u"257", u"太慢了"},
        {"only ckOther02 and a comment", {u"ckOther02"}, u"new version", u"1025", u"new version"},
        {"ckDonotUse01 and ckFuncLess01, edit emptied", {u"ckDonotUse01", u"ckFuncLess01"}, u"",
         u"66", u""},
        {"placeholder and more", {}, placeholder + u"好", u"1", placeholder + u"好"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::u16string mask, others;
        HWND ranWith = nullptr;
        // The survey is read inside the script function, while the wizard is still open, because
        // afterwards the exports answer "0" and an empty string. The results go into locals that
        // are compared after the wizard has ended.
        host.onRun = [&](int position, HWND window) {
            EXPECT_EQ(position, 0);
            ranWith = window;
            mask = CallForText(&GetUnInstallReasonNo);
            others = CallForText(&GetUnInstallReasonOthers);
            host.Call(&UninstallFinish);
            return 0;
        };
        // The capture must exist before the wizard runs, as the lines checked below are written
        // when the script function reads the survey.
        fakehost::DebugCapture debug;
        CInputSettingUnist wizard;
        HWND shown = nullptr;
        RunWizardWith(wizard, [&](Driver& d) {
            shown = d.hwnd();
            d.Click(u"btnYes");
            for (const char16_t* tick : c.ticks) d.Click(tick);
            d.SetText(u"edtSetInstallPath", c.comment);
            d.Click(u"btnUnInstallStart");
            EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
            d.Click(u"btnUnInstallFinish");
        });
        EXPECT_EQ(ranWith, shown);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(others, c.others);
        const auto lines = debug.Lines();
        auto has = [&](const std::u16string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(has(c.mask + u"@@GetUnInstallReasonNo@@"));
        // Wine hands the debugger the line in the ANSI code page, where Chinese text is lost.
        if (std::all_of(c.others.begin(), c.others.end(), [](char16_t u) { return u < 0x80; })) {
            EXPECT_TRUE(has(c.others + u"@@GetUnInstallReasonOthers@@"));
            // The second line is written just for a non-empty comment: "too slow" gives "too
            // slow&&&&&&&", while an empty one gives no bare "&&&&&&&". The line checked before it
            // is expected in both cases.
            EXPECT_EQ(has(c.others + u"&&&&&&&"), !c.others.empty());
        }
    }
}

TEST_F(Uninstall, ProgressCloseRequestsAndTheDesktopLinkDuringTheRun) {
    // An empty file at the link's path is enough, because the test looks only at whether the path
    // exists.
    HANDLE link = CreateFileW(DesktopLink().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    ASSERT_NE(link, INVALID_HANDLE_VALUE);
    CloseHandle(link);
    ScriptSteps script;
    host.onRun = [&](int, HWND window) { return script.Serve(window); };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        EXPECT_EQ(d.State(), CInputSettingUnist::kRunning);
        EXPECT_EQ(d.Page(), u"pageUnInstallOn");
        EXPECT_FALSE(d.Enabled(u"btnClosePageOn"));
        // Progress comes in two ways, as a string on the host's stack or as the wParam of message
        // 2024. Strings may be hexadecimal ("0x20" is 32), values above 100 are not clamped, and
        // an empty stack counts as 0. The last three values equal VK_ESCAPE, VK_SPACE and VK_F4,
        // so a key filter that looked at wParam without checking the message would swallow them
        // and the bar would not move.
        const struct {
            const char* what;
            std::function<void()> script;  // on the worker
            int bar;
        } kSteps[] = {
            {"55", [&] { host.Push(u"55"); host.Call(&SetUninstProgress); }, 55},
            {"0x20", [&] { host.Push(u"0x20"); host.Call(&SetUninstProgress); }, 32},
            {"above 100", [&] { host.Push(u"150"); host.Call(&SetUninstProgress); }, 150},
            {"empty stack", [&] { host.Call(&SetUninstProgress); }, 0},
            {"2024 with Escape's code", [&] { PostMessageW(d.hwnd(), 2024, 27, 0); }, 27},
            {"2024 with Space's code", [&] { PostMessageW(d.hwnd(), 2024, 32, 0); }, 32},
            {"2024 with F4's code", [&] { PostMessageW(d.hwnd(), 2024, 115, 0); }, 115},
        };
        for (const auto& s : kSteps) {
            SCOPED_TRACE(s.what);
            ASSERT_TRUE(script.Do([&](HWND) { s.script(); }));
            d.Settle();
            EXPECT_EQ(d.Progress(), s.bar);
            // The export takes its argument off the stack and pushes nothing back. A leftover
            // would shift the arguments of the script's later calls.
            EXPECT_EQ(host.Depth(), 0u);
        }
        EXPECT_EQ(d.Page(), u"pageUnInstallOn");
        d.Post(WM_CLOSE, 0);
        d.Settle(300);
        EXPECT_FALSE(d.WaitEnded(0)) << "a close request during the run is ignored";
        EXPECT_TRUE(Exists(DesktopLink())) << "the link goes only after the script function";
        // The uninstall layout has no such option.
        ASSERT_TRUE(script.Do([&](HWND) {
            // GetCheckValue takes the control id from the stack and replaces it with its answer.
            host.Push(u"3000");
            EXPECT_EQ(CallForText(&GetCheckValue), u"0");
            host.Call(&UninstallFinish);
        }));
        EXPECT_TRUE(WaitUntil(2500, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        // The finish page has appeared while the script function is still inside the run. Letting
        // it return now is what allows the link to be deleted.
        script.End();
        EXPECT_TRUE(WaitUntil(3000, [&] { return !Exists(DesktopLink()); }));
        d.Post(WM_CLOSE, 0);
        EXPECT_TRUE(d.WaitEnded(3000)) << "after UninstallFinish a close request ends the wizard";
    });
}

// 2024 with 100 shows the finish page, but the state stays running.
TEST_F(Uninstall, Message2024With100ShowsTheFinishPageWhileStillRunning) {
    ScriptSteps script;
    host.onRun = [&](int, HWND window) { return script.Serve(window); };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        d.Post(2024, 100);
        d.Settle();
        EXPECT_EQ(d.Page(), u"pageUnInstallfinish");
        EXPECT_EQ(d.Progress(), 100);
        EXPECT_EQ(d.State(), CInputSettingUnist::kRunning);
        // The page alone does not decide whether a close request is accepted: the state is still
        // kRunning, so it is refused. The finish button below does end the wizard from this same
        // state, once the script function has returned.
        d.Post(WM_CLOSE, 0);
        d.Settle(300);
        EXPECT_FALSE(d.WaitEnded(0));
        script.End();
        d.Click(u"btnUnInstallFinish");
        EXPECT_TRUE(d.WaitEnded(3000));
    });
}

TEST_F(Uninstall, FinishBeforeTheStartIsUndoneByTheStart) {
    ScriptSteps script;
    host.onRun = [&](int, HWND window) { return script.Serve(window); };
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        // Called before any run, this sets kFinishRequested. The start must overwrite it with
        // kRunning, or the next tick would show the finish page while the script function is still
        // working.
        host.Call(&UninstallFinish);
        EXPECT_EQ(d.State(), CInputSettingUnist::kFinishRequested);
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        EXPECT_EQ(d.State(), CInputSettingUnist::kRunning);
        Sleep(1500);  // more than one tick
        EXPECT_EQ(d.Page(), u"pageUnInstallOn");
        script.Do([&](HWND) { host.Call(&UninstallFinish); });
        EXPECT_TRUE(WaitUntil(2500, [&] { return d.Page() == u"pageUnInstallfinish"; }));
        script.End();
        d.Click(u"btnUnInstallFinish");
    });
}

TEST_F(Uninstall, RunningViewerQuestionPerAnswer) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id in the folder's name keeps test processes running at the same time from
    // sharing record files.
    const std::wstring base =
        std::wstring(temp) + L"zuninstall" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(base.c_str(), nullptr);
    // Escape dismisses just the question and leaves the wizard idle on pageStart, whereas
    // btnCancel and btnClose end the wizard as well. btnOk alone asks the viewer to quit and lets
    // the uninstall go on.
    const struct {
        const char* answer;
        const char16_t* button;  // null: the Escape key
        bool wizardEnds;
        bool viewerAsked;
    } kCases[] = {
        {"Escape", nullptr, false, false},
        {"btnCancel", u"btnCancel", true, false},
        {"btnClose", u"btnClose", true, false},
        {"btnOk", u"btnOk", false, true},
    };
    host.onRun = [&](int, HWND) {
        host.Call(&UninstallFinish);
        return 0;
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        const std::wstring record = base + L"\\viewer" + std::to_wstring(++n) + L".txt";
        installtest::Viewer viewer(record);
        ASSERT_TRUE(viewer.started());
        CInputSettingUnist wizard;
        RunWizardWith(wizard, [&](Driver& d) {
            d.Click(u"btnYes");
            d.Click(u"btnUnInstallStart");
            HWND box = AnswerViewerQuestion(d.hwnd(), u"Zandor正在运行，确认卸载吗？", c.button);
            ASSERT_TRUE(box) << "no question";
            if (c.wizardEnds) {
                EXPECT_TRUE(d.WaitEnded(3000)) << "the quitting answer ends the wizard too";
                return;
            }
            // The box must be gone before the state is read, since the click or key that answers
            // it returns before the wizard has acted on the answer.
            EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
            d.Settle(200);
            if (!c.viewerAsked) {
                EXPECT_EQ(d.State(), CInputSettingUnist::kIdle);
                EXPECT_EQ(d.Page(), u"pageStart");
                // The start can be tried again.
                d.Click(u"btnUnInstallStart");
                // The viewer was not asked to quit, so it is still running and the second start
                // raises the question again. Cancelling it this time ends the wizard.
                HWND again = WaitForMessageBox(5000);
                ASSERT_TRUE(again);
                ClickInBox(again, u"btnCancel");
                EXPECT_TRUE(d.WaitEnded(3000));
                return;
            }
            EXPECT_TRUE(WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; }));
            d.Click(u"btnUnInstallFinish");
        });
        EXPECT_EQ(viewer.Ended(3000), c.viewerAsked);
        if (c.viewerAsked) {
            EXPECT_NE(installtest::ReadAll(record).find("ZOZ_AVER_IZOZURE\n"), std::string::npos);
        }
    }
    for (int i = 1; i <= n; ++i)
        DeleteFileW((base + L"\\viewer" + std::to_wstring(i) + L".txt").c_str());
    RemoveDirectoryW(base.c_str());
}

// The user ends the wizard while the worker floods it with progress; ShowUnInstall waits for
// the worker, and nothing of the flood reaches the thread's queue afterwards.
TEST_F(Uninstall, EndsWhileTheWorkerFloodsItWithProgress) {
    HANDLE link = CreateFileW(DesktopLink().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    CloseHandle(link);
    std::atomic<int> sent{0};
    // The flood lasts 1.5 seconds, longer than the user thread normally needs to reach the finish
    // button, so the wizard is told to end while progress is still arriving through both the
    // export and posted messages.
    host.onRun = [&](int, HWND window) {
        const ULONGLONG end = GetTickCount64() + 1500;
        for (int i = 0; GetTickCount64() < end; ++i) {
            // The remainders stay below 100 (at most 99 here and 98 in the posted message),
            // because a progress of 100 would bring up the finish page. That is left to the user
            // thread.
            host.Push(zandor::ToDecimal(i % 100));
            host.Call(&SetUninstProgress);
            PostMessageW(window, 2024, i % 99, 0);
            ++sent;
        }
        host.Call(&UninstallFinish);
        return 0;
    };
    // ShowUnInstall does not return until the wizard has ended, so the clicks have to come from a
    // second thread.
    std::thread user([&] {
        HWND window = nullptr;
        // The slot can be filled before the window exists or is visible, so the wait checks
        // pointer, handle and visibility in that order.
        WaitUntil(10000, [&] {
            auto* w = zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load();
            return w && (window = w->WindowFromAnyThread()) && IsWindowVisible(window);
        });
        Sleep(200);
        auto* w = static_cast<CInputSettingUnist*>(zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load());
        Driver d(*w);
        ASSERT_TRUE(d.WaitForWindow());
        d.Click(u"btnYes");
        d.Click(u"btnUnInstallStart");
        Sleep(300);
        // This brings up the finish page without waiting for the script's own report, which comes
        // only after the flood. The wizard can then be left while the worker is still sending.
        PostMessageW(window, 2024, 100, 0);
        WaitUntil(3000, [&] { return d.Page() == u"pageUnInstallfinish"; });
        d.Click(u"btnUnInstallFinish");
    });
    host.Call(&ShowUnInstall);
    user.join();
    // A flood that barely ran would let the checks below pass without proving anything.
    EXPECT_GT(sent.load(), 10);
    EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load(), nullptr);
    EXPECT_FALSE(Exists(DesktopLink())) << "ShowUnInstall waited for the whole worker";
    MSG msg;
    // A null window makes PeekMessage look at messages for any window of this thread as well as
    // those posted to the thread itself, so a stray 2024 would be found either way.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 2024, 2024, PM_REMOVE));
    EXPECT_EQ(host.Depth(), 0u);
}

// With no wizard open, every export answers as if nothing had been chosen.
TEST_F(Uninstall, ExportsWithoutAWizard) {
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        d.Click(u"ckOther02");
        d.SetText(u"edtSetInstallPath", u"bye");
        EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"1025");
        d.Click(u"btnUnInstallCancel");
    });
    // The wizard object still exists here with its choices made, but it is no longer open. The
    // exports must go by that, so 1025 becomes 0.
    EXPECT_EQ(CallForText(&GetUnInstallReasonNo), u"0");
    EXPECT_EQ(CallForText(&GetUnInstallReasonOthers), u"");
    host.Push(u"3000");
    EXPECT_EQ(CallForText(&GetCheckValue), u"0");
    // The lower entry shows that SetUninstProgress removes exactly its own argument even when
    // there is no wizard to receive it. Leaving "40" behind, or taking "below" too, would upset
    // the script's stack.
    host.Push(u"below");
    host.Push(u"40");
    host.Call(&SetUninstProgress);
    EXPECT_EQ(host.Entries(), std::vector<std::u16string>{u"below"});
    host.Clear();
    host.Call(&UninstallFinish);
    EXPECT_EQ(host.Depth(), 0u);
}

TEST(UninstallComment, NeverPushesMoreThanTheHostsStringSize) {
    // This test makes its own host because it needs a string size of 6. With the terminator
    // counted, 5 units remain, which would cut the emoji's surrogate pair in half. The export
    // drops the lone half and pushes the 4 units "abcd".
    fakehost::FakeHost host(6);
    host.CallInit();
    host.Call(&Init);
    const std::u16string comment = u"abcd\U0001F600xyz";  // the emoji is units 4 and 5
    CInputSettingUnist wizard;
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnYes");
        d.SetText(u"edtSetInstallPath", comment);
        host.Call(&GetUnInstallReasonOthers);
        EXPECT_EQ(host.Pop(), std::u16string(u"abcd"));
        d.Click(u"btnUnInstallCancel");
    });
}

}  // namespace
