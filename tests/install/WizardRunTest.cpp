// The install run under Wine: the questions before it, the worker's progress and answers,
// the finish tick and its links, the offers, and closing while the worker still reports.
#include <cstdio>
#include <thread>

#include "WizardFixture.h"
#include "frame/Text.h"
#include "shell/Viewer.h"
#include "ui/CommMessageBox.h"
#include "ui/Option.h"

// The exports for the offers; the fixture header declares only those of the install itself.
ZANDOR_EXPORT(SetRecSoftUrl);
ZANDOR_EXPORT(GetCurrRecSoft);
ZANDOR_EXPORT(GoToNextRecSoft);
ZANDOR_EXPORT(GetRecSoftUrl);
ZANDOR_EXPORT(GetRecSoftFileName);
ZANDOR_EXPORT(GetRecSoftMd5);
ZANDOR_EXPORT(GetNeedCalculateMd5);

using namespace installtest;

namespace {

// UTF-8 text for failure messages, since the narrow test output cannot take a wide path as text.
std::string Narrow(const std::wstring& text) {
    return fakehost::Utf8(U(text));
}

TEST_F(Wizard, RunningViewerQuestionPerAnswer) {
    // The fixture only makes up the name of this folder. It has to exist before a viewer can write
    // its record there.
    CreateDirectoryW(base.c_str(), nullptr);
    // Escape only dismisses the question and leaves the wizard choosing; btnCancel and btnClose
    // quit the wizard as well; btnOk alone asks the viewer to end and goes on to install.
    const struct {
        const char* answer;
        const char16_t* button;  // null: the Escape key
        bool wizardEnds;
        int stateAfter;
        bool viewerAsked;
    } kCases[] = {
        {"Escape", nullptr, false, CInputSetting::kChoosing, false},
        {"btnCancel", u"btnCancel", true, CInputSetting::kChoosing, false},
        {"btnClose", u"btnClose", true, CInputSetting::kChoosing, false},
        {"btnOk", u"btnOk", false, CInputSetting::kInstalling, true},
    };
    host.onRun = [&](int position, HWND) {
        if (position == SETUP) host.Call(&InstallFinish);
        return 0;
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        // A file per case, so that one viewer's record cannot pass for another's.
        const std::wstring record = base + L"\\viewer" + std::to_wstring(++n) + L".txt";
        // The viewer must be running before btnInstallNow is clicked, as the question appears only
        // if one is found.
        Viewer viewer(record);
        ASSERT_TRUE(viewer.started());
        TestWizard wizard(u"");
        RunWizardWith(wizard, [&](Driver& d) {
            UseOwnFolder(d);
            d.Click(u"btnInstallNow");
            HWND box = AnswerViewerQuestion(d.hwnd(), u"Zandor正在运行，确认安装吗？", c.button);
            ASSERT_TRUE(box) << "no question";
            if (c.wizardEnds) {
                EXPECT_TRUE(d.WaitEnded(3000)) << "the quitting answer ends the wizard too";
                return;
            }
            EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
            d.Settle(200);
            EXPECT_TRUE(d.Running());
            if (c.stateAfter == CInputSetting::kChoosing) {
                EXPECT_EQ(d.State(), CInputSetting::kChoosing);
                d.Click(u"btnClosePageStart");
            } else {
                EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
                d.Click(u"btnInstallFinish");
            }
        });
        // Only btnOk may end the viewer. After the other three answers it has to be still running.
        EXPECT_EQ(viewer.Ended(3000), c.viewerAsked);
        if (c.viewerAsked) {
            // The record names the registered message, which shows that the viewer was asked to
            // end and was not simply killed.
            EXPECT_NE(ReadAll(record).find("ZOZ_AVER_IZOZURE\n"), std::string::npos);
        }
    }
}

TEST_F(Wizard, InvalidFolderIsRefusedAndWhatTheCheckMadeGoesAgain) {
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);  // C:\windows: exists, and stays
    // The process id keeps the name short and unlikely to exist. Process 5123 gives C:\zq123, and
    // the first case's C:\zq123\r is 10 units long, under the limit of that row.
    const std::wstring shortNew = L"C:\\zq" + std::to_wstring(GetCurrentProcessId() % 1000);
    const struct {
        const char* why;
        std::wstring folder;
        // The check may create folders while trying a path. Those listed here must be removed
        // again, parents included, while keptAfter holds folders that existed before and must
        // survive. Relative names resolve in this process's current directory, for the wizard and
        // for Exists alike.
        std::vector<std::wstring> goneAfter;
        std::vector<std::wstring> keptAfter;
    } kCases[] = {
        {"14 units or fewer, new", shortNew + L"\\r", {shortNew + L"\\r", shortNew}, {}},
        {"below an existing folder, short", std::wstring(windows) + L"\\zq",
         {std::wstring(windows) + L"\\zq"}, {windows}},
        {"drive root", L"C:\\", {}, {L"C:\\"}},
        {"no such drive", L"Q:\\Program Files\\RozidUri", {}, {}},
        {"relative", L"RozidUri\\abcdefghijklmno", {L"RozidUri"}, {}},
        {"drive-relative", L"C:RozidUri\\abcdefghijk", {L"C:RozidUri"}, {}},
        {"empty", L"", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        TestWizard wizard(u"");
        RunWizardWith(wizard, [&](Driver& d) {
            d.SetText(u"edtSetInstallPath", U(c.folder));
            d.Click(u"btnInstallNow");
            HWND box = WaitForMessageBox(5000);
            ASSERT_TRUE(box) << "no notice";
            EXPECT_EQ(BoxText(box), u"您输入的路径不合法。");
            // Looked at while the notice is still open: the clean-up is done before the user is
            // told, not when the box closes.
            for (const auto& gone : c.goneAfter) EXPECT_FALSE(Exists(gone)) << Narrow(gone);
            for (const auto& kept : c.keptAfter) EXPECT_TRUE(Exists(kept)) << Narrow(kept);
            ClickInBox(box, u"btnOnlyOk");
            EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
            d.Settle(200);
            // A refused path starts no install, so the user can correct it on the same page.
            EXPECT_EQ(d.State(), CInputSetting::kChoosing);
            EXPECT_TRUE(d.Visible(u"pageStart"));
            d.Click(u"btnClosePageStart");
        });
    }
}

// Messages posted to GetCallbackWnd and SetProgress from the worker, in order.
TEST_F(Wizard, ProgressMessagesAndSetProgress) {
    // Both events reset themselves, so one signal lets exactly one wait through: the test sets
    // `step`, the worker does one action and sets `done`, and the next step cannot begin early.
    HANDLE step = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Shared by the two threads without a lock. The test writes it only while the worker is
    // waiting for `step`.
    std::function<void(HWND)> action;
    host.onRun = [&](int position, HWND window) {
        if (position != SETUP) return 0;
        for (;;) {
            WaitForSingleObject(step, 20000);
            // An empty action is the order to stop. The script then returns without InstallFinish,
            // because a 2024 message with 100 has already finished the install.
            if (!action) break;
            action(window);
            SetEvent(done);
        }
        return 0;
    };
    fakehost::DebugCapture debug;
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        ASSERT_EQ(d.State(), CInputSetting::kInstalling);
        // The rows build on each other, so their order matters: an ignored message must leave the
        // bar of the row before it. 2026 carries done and total: 50 of 200 gives 25. For 50000000
        // of 100000000 the product with 100 is 5000000000, more than 32 bits hold. 2024 carries
        // the value itself, and 115 or 150 is shown unclamped.
        const struct {
            const char* what;
            std::function<void(HWND)> act;
            int bar;
            int state;
        } kSteps[] = {
            {"2026 50/200", [](HWND w) { PostMessageW(w, 2026, 50, 200); }, 25, 1},
            {"2026 100/100 keeps installing", [](HWND w) { PostMessageW(w, 2026, 100, 100); }, 100, 1},
            {"2026 in 64 bits", [](HWND w) { PostMessageW(w, 2026, 50000000, 100000000); }, 50, 1},
            {"2026 total 0 ignored", [](HWND w) { PostMessageW(w, 2026, 5, 0); }, 50, 1},
            {"2026 done 27 (Escape's code)", [](HWND w) { PostMessageW(w, 2026, 27, 100); }, 27, 1},
            {"2024 9 (Tab's code)", [](HWND w) { PostMessageW(w, 2024, 9, 0); }, 9, 1},
            {"2024 115 (F4's code)", [](HWND w) { PostMessageW(w, 2024, 115, 0); }, 115, 1},
            {"2024 32 (Space's code)", [](HWND w) { PostMessageW(w, 2024, 32, 0); }, 32, 1},
            {"2024 sent, not posted", [](HWND w) { SendMessageW(w, 2024, 100, 0); }, 32, 1},
            {"2025", [](HWND w) { PostMessageW(w, 2025, 60, 0); }, 32, 1},
            {"SetProgress 150", [&](HWND) { host.Push(u"150"); host.Call(&SetProgress); }, 150, 1},
            {"SetProgress empty stack", [&](HWND) { host.Call(&SetProgress); }, 0, 1},
            {"2024 99", [](HWND w) { PostMessageW(w, 2024, 99, 0); }, 99, 1},
        };
        for (const auto& s : kSteps) {
            SCOPED_TRACE(s.what);
            action = s.act;
            SetEvent(step);
            // Once `done` is set the message is already in the window's queue, so the Settle after
            // it works it off before the bar is read.
            ASSERT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
            d.Settle(100);
            EXPECT_EQ(d.Progress(), s.bar);
            EXPECT_EQ(d.State(), s.state);
            // Even a bar at 100 or beyond keeps the install page here; only the posted 2024 with
            // exactly 100 below changes it.
            EXPECT_TRUE(d.Visible(u"pageInstallOn"));
        }
        // SetProgress takes its argument and leaves no answer. With an empty stack it sets 0 and
        // still adds nothing.
        EXPECT_EQ(host.Depth(), 0u);
        // 2024 with 100 shows the finish page at once; the links wait for the next tick.
        action = [](HWND w) { PostMessageW(w, 2024, 100, 0); };
        SetEvent(step);
        WaitForSingleObject(done, 5000);
        // Far shorter than the timer's period of about a second, so the page is seen before the
        // tick that writes the links.
        d.Settle(50);
        EXPECT_TRUE(d.Visible(u"pageInstallfinish"));
        EXPECT_FALSE(Exists(ProductLink()));
        EXPECT_TRUE(WaitUntil(2500, [] { return Exists(ProductLink()); }));
        // The worker is back at its wait, and this lets it out of its loop. Without it the script
        // would still be waiting for a step while the wizard closes.
        action = nullptr;
        SetEvent(step);
        d.Click(u"btnInstallFinish");
    });
    // One line each: 25 from 50/200, and 50 from the 64-bit row. The row with total 0 also expects
    // a bar of 50, but must not write a second line.
    int lines25 = 0, lines50 = 0;
    for (const auto& line : debug.Lines()) {
        lines25 += line == u"25@@@@@@@@";
        lines50 += line == u"50@@@@@@@@";
    }
    EXPECT_EQ(lines25, 1);
    EXPECT_EQ(lines50, 1);
    CloseHandle(step);
    CloseHandle(done);
}

// The finish tick writes the links once: desktop link only with ckCreateLink.
TEST_F(Wizard, FinishTickWritesTheLinksOnce) {
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "ckCreateLink selected" : "ckCreateLink cleared");
        // Links left by the first round would make the second round's checks pass or fail for the
        // wrong reason.
        RemoveLinks();
        // Written by the worker and read by the test after the run. -1 means the script never got
        // that far, -9 that GetCheckValue left no answer.
        std::atomic<int> answer2005{-1};
        HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        host.onRun = [&](int position, HWND) {
            if (position != SETUP) return 0;
            WaitForSingleObject(go, 20000);
            // The answer to 2005 follows ckCreateLink: 1 while it is selected, 0 once it is
            // cleared.
            host.Push(u"2005");
            host.Call(&GetCheckValue);
            answer2005 = std::stoi(fakehost::Utf8(host.Pop().value_or(u"-9")));
            host.Push(u"99");
            host.Call(&SetProgress);
            host.Call(&InstallFinish);
            return 0;
        };
        TestWizard wizard(u"2.0");
        RunWizardWith(wizard, [&](Driver& d) {
            UseOwnFolder(d);
            // The option lies in the custom settings, so they are opened before it can be clicked.
            // It starts out selected.
            if (!desktop) {
                d.Click(u"btnChangeCustom");
                d.Click(u"ckCreateLink");
                EXPECT_FALSE(d.Selected(u"ckCreateLink"));
            }
            d.Click(u"btnInstallNow");
            // The script is let go only after the click, so its question about the option comes
            // when the user's choice is final.
            SetEvent(go);
            EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
            // InstallFinish leaves the page change to the tick, and that same tick writes the
            // links, so a short pause is enough. After a posted 2024 with 100 the links come a
            // tick later than the page.
            d.Settle(100);
            EXPECT_TRUE(Exists(ProductLink()));
            EXPECT_TRUE(Exists(UninstallLink()));
            EXPECT_EQ(Exists(DesktopLink()), desktop);
            // Removed by hand with the wizard still open: a tick that wrote them a second time
            // would bring them back.
            RemoveLinks();
            Sleep(2300);  // two more periods of the timer
            EXPECT_FALSE(Exists(ProductLink())) << "the tick ran again";
            d.Click(u"btnClosePageFinish");
        });
        EXPECT_EQ(answer2005.load(), desktop ? 1 : 0);
        CloseHandle(go);
    }
}

TEST_F(Wizard, CheckValueTable) {
    // The codes are read as numbers, hexadecimal too: 0x7D5 is 2005, which answers 1 because
    // ckCreateLink is selected from the start. 1234 and -7 come back unchanged, and an empty stack
    // answers 0.
    const struct {
        const char16_t* code;  // null: empty stack
        const char16_t* want;
    } kCases[] = {
        {u"2003", u"0"}, {u"2004", u"0"}, {u"2006", u"0"}, {u"1234", u"1234"}, {u"-7", u"-7"},
        {u"3000", u"0"}, {u"0x7D5", u"1"}, {nullptr, u"0"},
    };
    // Filled on the worker's thread and read only after the wizard has run to its end.
    std::vector<std::u16string> got;
    host.onRun = [&](int position, HWND) {
        if (position != SETUP) return 0;
        for (const auto& c : kCases) {
            if (c.code) host.Push(c.code);
            host.Call(&GetCheckValue);
            got.push_back(host.Pop().value_or(u"<nothing>"));
        }
        host.Call(&InstallFinish);
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        d.Click(u"btnInstallFinish");
    });
    // Row i is matched with answer i, so the counts must agree before the loop indexes both.
    ASSERT_EQ(got.size(), std::size(kCases));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i], kCases[i].want);
    }
}

// No wizard is open here, so every export has to manage without a window. The script's stack must
// stay balanced all the same, or the script would go on to pop the wrong values.
TEST_F(Wizard, WithoutAWindowTheExportsPopAndAnswerEmpty) {
    const struct {
        // The calling form shared by the installer's plug-in exports, which lets one table hold
        // them all.
        void(__cdecl* fn)(HWND, int, wchar_t*, stack_t**, extra_parameters*);
        const char16_t* push;  // the argument, or null
        const char16_t* want;  // the answer, or null for none
    } kCases[] = {
        {&GetInstDir, nullptr, u""},
        {&SetProgress, u"40", nullptr},
        {&InstallFinish, nullptr, nullptr},
        {&GetCheckValue, u"2005", u"0"},
        {&GetCheckValue, u"3000", u"0"},
        {&GetCurrRecSoft, nullptr, u"0"},
        {&GoToNextRecSoft, nullptr, u"0"},
        {&GetRecSoftUrl, nullptr, u""},
        {&GetRecSoftFileName, nullptr, u""},
        {&GetRecSoftMd5, nullptr, u""},
        {&GetNeedCalculateMd5, nullptr, u"1"},
    };
    int i = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(i++);
        host.Clear();
        // A marker under the argument: an export that pops one entry too many takes it, and one
        // that leaves something extra buries it.
        host.Push(u"below");
        if (c.push) host.Push(c.push);
        host.Call(c.fn);
        // An export without an answer is not popped, so anything it pushed by mistake shows up in
        // the comparison below.
        if (c.want) {
            EXPECT_EQ(host.Pop(), std::u16string(c.want));
        }
        EXPECT_EQ(host.Entries(), std::vector<std::u16string>{u"below"});
    }
}

TEST_F(Wizard, RunButtonStartsTheInstalledViewer) {
    // CreateDirectoryW makes one level at a time, so the parent comes first.
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(installFolder.c_str(), nullptr);
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring viewer = exe;
    viewer = viewer.substr(0, viewer.rfind(L'\\')) + L"\\Viewdesk.exe";
    // The scripted install copies no files, so the viewer must already lie in the folder when
    // btnInstallRun starts it.
    ASSERT_TRUE(CopyFileW(viewer.c_str(), (installFolder + L"\\Viewdesk.exe").c_str(), FALSE));
    host.onRun = [&](int position, HWND) {
        if (position == SETUP) host.Call(&InstallFinish);
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        d.Click(u"btnInstallRun");
        EXPECT_TRUE(d.WaitEnded(3000));
    });
    // The viewer records into its command line's file: its own path, so look for the process.
    EXPECT_TRUE(WaitUntil(5000, [] { return zandor::FindRunningViewer() != 0; }));
    // A broadcast reaches windows only: on a busy machine the process is there a while before
    // its window is.
    EXPECT_TRUE(WaitUntil(5000, [] { return FindWindowW(L"ViewdeskTestWindow", nullptr) != nullptr; }));
    // The registered message is the request to end that the viewer understands. Waiting until it
    // is gone matters: a running viewer would raise the question in later tests, and its program
    // file could not be deleted in TearDown.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"ZOZ_AVER_IZOZURE"), 0, 0);
    EXPECT_TRUE(WaitUntil(5000, [] { return zandor::FindRunningViewer() == 0; }));
}

// One offer as JSON: "First" becomes First.exe, at a URL ending in First.exe. Nothing is escaped,
// so the arguments must not contain quotes or backslashes.
std::string OfferRecord(const std::string& name, const std::string& md5) {
    return "{\"name\":\"" + name + "\",\"fileName\":\"" + name + ".exe\",\"url\":\"https://o.example.com/" +
           name + ".exe\",\"md5\":\"" + md5 + "\",\"needCalculateMd5\":false}";
}

// Two offers in a file; the user chooses some of them, the worker walks them.
TEST_F(Wizard, OfferWalkWithATwoRecordFile) {
    CreateDirectoryW(base.c_str(), nullptr);
    const std::wstring file = base + L"\\offers.json";
    {
        const std::string text = "{\"offers\":[" + OfferRecord("First", std::string(32, 'a')) + "," +
                                 OfferRecord("Second", std::string(32, 'b')) + "]}";
        // Opened without sharing, so the handle has to be closed before SetRecSoftUrl can read the
        // file.
        HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(h);
    }
    host.Push(U(file));
    host.Call(&SetRecSoftUrl);
    EXPECT_EQ(host.Depth(), 0u);

    // With "both", GoToNextRecSoft answers 1 and the last two answers come from Second. With
    // "second only" it answers 0, and past the end the answers are the defaults, 1 and an empty
    // URL. With "neither" GetCurrRecSoft answers 0, yet the four questions after it still give
    // Second's data.
    const struct {
        const char* why;
        bool first, second;
        std::vector<std::u16string> want;  // the script's answers, in call order
        const char16_t* label;
    } kCases[] = {
        {"second only", false, true,
         {u"1", u"https://o.example.com/Second.exe", u"Second.exe", std::u16string(32, u'b'), u"0",
          u"0", u"1", u""},
         u"Second正在安装......"},
        {"neither", false, false,
         {u"0", u"https://o.example.com/Second.exe", u"Second.exe", std::u16string(32, u'b'), u"0",
          u"0", u"1", u""},
         u"Zandor正在安装......"},
        {"both", true, true,
         {u"1", u"https://o.example.com/First.exe", u"First.exe", std::u16string(32, u'a'), u"0",
          u"1", u"0", u"https://o.example.com/Second.exe"},
         u"Second正在安装......"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        std::vector<std::u16string> got;
        // Takes any export, calls it and stores its answer. An export that pushes nothing shows as
        // <nothing> and does not shift the later answers.
        auto ask = [&](auto fn) {
            host.Call(fn);
            got.push_back(host.Pop().value_or(u"<nothing>"));
        };
        host.onRun = [&](int position, HWND) {
            if (position != SETUP) return 0;
            // The order is part of the test: GoToNextRecSoft moves the walk on, so the last two
            // questions repeat earlier ones about the next offer.
            ask(&GetCurrRecSoft);
            ask(&GetRecSoftUrl);
            ask(&GetRecSoftFileName);
            ask(&GetRecSoftMd5);
            ask(&GetNeedCalculateMd5);
            ask(&GoToNextRecSoft);
            ask(&GetNeedCalculateMd5);
            ask(&GetRecSoftUrl);
            host.Call(&InstallFinish);
            return 0;
        };
        TestWizard wizard(u"");
        std::u16string label;
        RunWizardWith(wizard, [&](Driver& d) {
            // Shown, labelled, and left for the user to choose.
            EXPECT_TRUE(d.Visible(u"ckRecSoft1"));
            EXPECT_TRUE(d.Visible(u"ckRecSoft2"));
            // Two records fill two options, and the third has nothing to show.
            EXPECT_FALSE(d.Visible(u"ckRecSoft3"));
            EXPECT_EQ(d.Text(u"ckRecSoft1"), u"First");
            EXPECT_EQ(d.Text(u"ckRecSoft2"), u"Second");
            EXPECT_FALSE(d.Selected(u"ckRecSoft1"));
            EXPECT_FALSE(d.Selected(u"ckRecSoft2"));
            if (c.first) d.Click(u"ckRecSoft1");
            if (c.second) d.Click(u"ckRecSoft2");
            UseOwnFolder(d);
            d.Click(u"btnInstallNow");
            EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
            // Copied while the wizard is open, since the label cannot be read once the window is
            // gone.
            label = d.Text(u"installStatusLabel");
            d.Click(u"btnInstallFinish");
        });
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(label, c.label);
    }
    // A missing offer file empties the list: the options stay hidden.
    host.Push(U(base + L"\\missing.json"));
    // The list outlives a wizard: the three wizards above all used the one loaded at the start.
    // Emptying it also keeps the offers out of later tests.
    host.Call(&SetRecSoftUrl);
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        EXPECT_FALSE(d.Visible(u"ckRecSoft1"));
        d.Click(u"btnClosePageStart");
    });
}

// The worker floods the window and calls SetProgress while the user closes the finish page.
TEST_F(Wizard, ClosingWhileTheWorkerStillReportsIsSafe) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Counted on the worker's thread and read on the test's, hence atomic.
        std::atomic<int> posted{0}, calls{0};
        std::atomic<bool> setupPostRan{false};
        host.onRun = [&](int position, HWND window) {
            if (position == SETUP) {
                // The end is reported first, so the finish page appears and can be closed while
                // the loop below is still going.
                host.Call(&InstallFinish);
                for (int i = 0; i < 100000; ++i) {
                    // A post can fail, when the queue is full or the window has gone, so successes
                    // are counted and not required.
                    if (PostMessageW(window, 2026, i, 100000)) ++posted;
                    // Every 50th of 100000 rounds, which makes the 2000 calls checked below. i %
                    // 101 keeps the value between 0 and 100.
                    if (i % 50 == 0) {
                        host.Push(zandor::ToDecimal(i % 101));
                        host.Call(&SetProgress);
                        host.Call(&GetInstDir);
                        // GetInstDir pushes an answer each time, with or without a window. Left on
                        // the stack, they would pile up and the depth check would fail.
                        host.Pop();
                        ++calls;
                    }
                }
            } else if (position == SETUP_POST) {
                setupPostRan = true;
            }
            return 0;
        };
        TestWizard wizard(u"");
        const ULONGLONG start = GetTickCount64();
        RunWizardWith(wizard, [&](Driver& d) {
            UseOwnFolder(d);
            d.Click(u"btnInstallNow");
            EXPECT_TRUE(WaitUntil(5000, [&] { return d.Visible(u"pageInstallfinish"); }));
            // The finish button's own handler, at once: a posted click would wait behind the
            // flood, as the user's would.
            d.Ask([&] {
                zandor::ui::Notification n{u"click", wizard.FindControl(u"btnInstallFinish"), {}};
                wizard.OnClick(n);
            });
            // The window disappears for the user at once, although the wizard has to stay until
            // the worker is done.
            EXPECT_FALSE(IsWindowVisible(d.hwnd()));
            // Long, because the end has to wait for the rest of the 100000 posts.
            EXPECT_TRUE(d.WaitEnded(90000));
        });
        const ULONGLONG took = GetTickCount64() - start;
        std::printf("round %d: %llu ms, %d posted, %d calls\n", round, took, posted.load(), calls.load());
        EXPECT_LT(took, 100000u);
        // ShowInstall came back only after the worker had run both slots to their end.
        EXPECT_TRUE(setupPostRan.load());
        // No call got stuck or was cut off when the window went away: the loop ran to its last
        // round.
        EXPECT_EQ(calls.load(), 2000);
        EXPECT_GT(posted.load(), 0);
        // The exports look here for the wizard's window. It must be cleared, or the next call
        // would use a window that no longer exists.
        EXPECT_EQ(zandor::State().installWindow.load(), nullptr);
        EXPECT_EQ(host.Depth(), 0u);
    }
}

}  // namespace
