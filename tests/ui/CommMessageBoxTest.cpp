// The message box driven with posted mouse and key messages, inside an owner's running loop.
#include "ui/CommMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardPreference.h"
#include "UiTestSupport.h"
#include "ui/MessageLoop.h"

namespace zandor::ui {
namespace {

using test::Narrow;
using test::TestWindow;

// A message to post to the box. Keys leave x and y at 0, so their lParam is 0 as well.
struct Input {
    UINT message;
    WPARAM wParam;
    int x, y;  // box window coordinates, for mouse messages
};

// Button centres from the box's layout table: btnOk, btnCancel/btnOnlyOk, btnClose.
constexpr int kOkX = 200, kOkY = 144, kCancelX = 296, kCancelY = 144, kCloseX = 336, kCloseY = 13;

std::vector<Input> Click(int x, int y) {
    return {{WM_MOUSEMOVE, 0, x, y}, {WM_LBUTTONDOWN, MK_LBUTTON, x, y}, {WM_LBUTTONUP, 0, x, y}};
}
// Pressing and releasing elsewhere focuses a button without clicking it.
std::vector<Input> FocusWithoutClick(int x, int y) {
    // The release at (10, 170) lies away from the button centres above, so the press moves the
    // focus but does not count as a click.
    return {{WM_LBUTTONDOWN, MK_LBUTTON, x, y},
            {WM_MOUSEMOVE, MK_LBUTTON, 10, 170},
            {WM_LBUTTONUP, 0, 10, 170}};
}
std::vector<Input> Key(WPARAM key) {
    return {{WM_KEYDOWN, key, 0, 0}, {WM_KEYUP, key, 0, 0}};
}
std::vector<Input> Space() {
    return {{WM_KEYDOWN, VK_SPACE, 0, 0}, {WM_CHAR, L' ', 0, 0}, {WM_KEYUP, VK_SPACE, 0, 0}};
}
// Takes the first list by value and extends it, so calls can be nested to chain several steps.
// Inputs expected to do nothing are followed by Escape, because Ask returns only once the box is
// answered and the test would otherwise hang.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the timers of one run share.
struct BoxRun {
    HWND owner = nullptr;
    int mode = 0;
    std::vector<Input> inputs;
    // None of the expected answers is -1, so this value left over means that Ask did not return.
    int answer = -1;
    bool ownerDisabledDuringRun = false;
    bool sawBox = false;
};
// A timer callback gets no pointer of the caller's, so the current run is handed over here. It is
// set only while AskInOwnerLoop runs its loop.
BoxRun* g_run = nullptr;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM out) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    // TRUE continues the enumeration; the FALSE below ends it at the first box, with its handle
    // stored.
    if (std::wstring(name) != L"VeskoImeMessageBox") return TRUE;
    *reinterpret_cast<HWND*>(out) = hwnd;
    return FALSE;
}

// The box of this thread: other test programs may show boxes of their own meanwhile.
HWND ThreadBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Fires every 20 ms inside the loop that Ask runs, and returns without doing anything until the
// box exists. Then it stops its own timer first, so the inputs are posted once.
void CALLBACK DriveBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = ThreadBox();
    if (!box) return;
    KillTimer(nullptr, id);
    g_run->sawBox = true;
    // Has to be read while the box is open: the owner is enabled again by the time Ask has
    // returned.
    g_run->ownerDisabledDuringRun = !IsWindowEnabled(g_run->owner);
    // Posted and not sent, so the box's own loop fetches them in order after this callback has
    // returned.
    for (const Input& in : g_run->inputs)
        PostMessageW(box, in.message, in.wParam, MAKELPARAM(in.x, in.y));
}

void CALLBACK AskFromOwnerLoop(HWND, UINT, UINT_PTR id, DWORD) {
    // Ask runs a nested loop that would dispatch this 10 ms timer again and open a second box, so
    // the timer must be gone before the call.
    KillTimer(nullptr, id);
    // Has to be started before Ask, which blocks until the box is answered.
    SetTimer(nullptr, 0, 20, &DriveBox);
    g_run->answer =
        CCommMessageBox::Ask(g_run->owner, g_run->mode, u"Zandor正在运行，确认安装吗？");
    // An answer other than quit leaves the owner's loop running: end it with a marker code.
    if (g_run->answer != 0) PostQuitMessage(77);
}

// Runs the owner's loop, which asks the box and gives it `inputs`; the loop's end.
LoopResult AskInOwnerLoop(HWND owner, int mode, const std::vector<Input>& inputs, BoxRun& run) {
    // The timers write into the caller's run, which must outlive the loop below.
    run.owner = owner;
    run.mode = mode;
    run.inputs = inputs;
    g_run = &run;
    SetTimer(nullptr, 0, 10, &AskFromOwnerLoop);
    const LoopResult outer = RunMessageLoop();
    g_run = nullptr;
    return outer;
}

// Answer 2 accepts, 1 is Escape, and 0 declines and also ends the owner's loop. The mode decides
// what btnClose means: 0 in a confirmation, 2 in a notice. In these rows the focus has no effect
// on the keys: Enter gives 2 in a confirmation even with btnCancel focused, and does nothing in a
// notice.
TEST(CommMessageBox, AnswersAndWhetherTheOwnersLoopEnds) {
    const struct {
        const char* what;
        int mode;
        std::vector<Input> inputs;
        int answer;
        bool ownerLoopEnds;
    } kCases[] = {
        {"confirm: btnOk", 0, Click(kOkX, kOkY), 2, false},
        {"confirm: btnCancel", 0, Click(kCancelX, kCancelY), 0, true},
        {"confirm: btnClose", 0, Click(kCloseX, kCloseY), 0, true},
        {"confirm: Escape", 0, Key(VK_ESCAPE), 1, false},
        {"confirm: Enter answers as btnOk", 0, Key(VK_RETURN), 2, false},
        {"confirm: Enter after btnCancel took the focus", 0,
         Then(FocusWithoutClick(kCancelX, kCancelY), Key(VK_RETURN)), 2, false},
        {"confirm: Space on a focused btnOk clicks nothing", 0,
         Then(Then(FocusWithoutClick(kOkX, kOkY), Space()), Key(VK_ESCAPE)), 1, false},
        {"confirm: Space on a focused btnCancel clicks nothing", 0,
         Then(Then(FocusWithoutClick(kCancelX, kCancelY), Space()), Key(VK_ESCAPE)), 1, false},
        {"notice: btnOnlyOk", 1, Click(kCancelX, kCancelY), 2, false},
        {"notice: btnClose", 1, Click(kCloseX, kCloseY), 2, false},
        {"notice: Escape", 1, Key(VK_ESCAPE), 1, false},
        {"notice: Enter does nothing", 1, Then(Key(VK_RETURN), Key(VK_ESCAPE)), 1, false},
        {"notice: Enter does nothing when btnOnlyOk had the focus", 1,
         Then(Then(FocusWithoutClick(kCancelX, kCancelY), Key(VK_RETURN)), Key(VK_ESCAPE)), 1,
         false},
        {"notice: where the hidden btnOk lies is no button", 1,
         Then(Click(kOkX, kOkY), Key(VK_ESCAPE)), 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new owner window, so nothing of an earlier answer carries over.
        TestWindow owner(u"InputSettingInst.xml");
        ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
        BoxRun run;
        const LoopResult outer = AskInOwnerLoop(owner.GetHWND(), c.mode, c.inputs, run);
        EXPECT_TRUE(run.sawBox);
        EXPECT_TRUE(run.ownerDisabledDuringRun);
        EXPECT_EQ(run.answer, c.answer);
        EXPECT_EQ(outer.end, LoopEnd::Quit);
        EXPECT_EQ(outer.code, c.ownerLoopEnds ? 0 : 77)
            << "the owner's loop ends only on a quit answer";
        // The owner was disabled while the box was open and has to take input again afterwards.
        EXPECT_TRUE(IsWindowEnabled(owner.GetHWND()));
        EXPECT_EQ(ThreadBox(), nullptr) << "the box is gone";
    }
}

// With the keyboard preference on: Tab walks the shown buttons in layout order, Space and Enter
// click the focused one, Enter alone the mode's accepting button, Escape still answers 1.
TEST(CommMessageBox, KeyboardModeAnswers) {
    const std::vector<Input> tab = Key(VK_TAB);
    // Presses Tab n times. In a confirmation the order is btnClose, btnOk, btnCancel, so the
    // fourth Tab is back on btnClose and the fifth on btnOk. In a notice just btnClose and
    // btnOnlyOk take part, so three Tabs end on btnClose, which answers 2; a stop on a hidden
    // button would leave the Escape that follows to answer 1.
    auto tabs = [&](int n) {
        std::vector<Input> all;
        for (int i = 0; i < n; ++i) all = Then(all, tab);
        return all;
    };
    const struct {
        const char* what;
        bool reader;  // the screen-reader flag instead of the keyboard preference
        int mode;
        std::vector<Input> inputs;
        int answer;
        bool ownerLoopEnds;
    } kCases[] = {
        {"confirm: Enter alone answers as btnOk", false, 0, Key(VK_RETURN), 2, false},
        {"confirm: Tab to btnClose, Enter", false, 0, Then(tabs(1), Key(VK_RETURN)), 0, true},
        {"confirm: Tab to btnOk, Space", false, 0, Then(tabs(2), Space()), 2, false},
        {"confirm: Tab to btnCancel, Enter", false, 0, Then(tabs(3), Key(VK_RETURN)), 0, true},
        {"confirm: Tab wraps round to btnOk", false, 0, Then(tabs(5), Key(VK_RETURN)), 2,
         false},
        {"confirm: Space on a focused btnCancel", false, 0,
         Then(FocusWithoutClick(kCancelX, kCancelY), Space()), 0, true},
        {"confirm: Space with no focus does nothing", false, 0,
         Then(Space(), Key(VK_ESCAPE)), 1, false},
        {"confirm: Escape", false, 0, Key(VK_ESCAPE), 1, false},
        {"confirm: Escape with btnOk focused", false, 0, Then(tabs(2), Key(VK_ESCAPE)), 1,
         false},
        {"notice: Enter alone answers as btnOnlyOk", false, 1, Key(VK_RETURN), 2, false},
        {"notice: Tab to btnOnlyOk, Space", false, 1, Then(tabs(2), Space()), 2, false},
        {"notice: Tab skips the hidden buttons", false, 1,
         Then(Then(tabs(3), Space()), Key(VK_ESCAPE)), 2, false},
        {"notice: Escape", false, 1, Key(VK_ESCAPE), 1, false},
        {"screen reader: Enter alone answers as btnOk", true, 0, Key(VK_RETURN), 2, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Exactly one of the two flags is on in each row. Declared before the windows, it is also
        // destroyed after them and so holds for the whole run.
        fakehost::KeyboardPreference preference(!c.reader, c.reader);
        TestWindow owner(u"InputSettingInst.xml");
        ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
        BoxRun run;
        const LoopResult outer = AskInOwnerLoop(owner.GetHWND(), c.mode, c.inputs, run);
        EXPECT_TRUE(run.sawBox);
        EXPECT_EQ(run.answer, c.answer);
        EXPECT_EQ(outer.code, c.ownerLoopEnds ? 0 : 77);
        EXPECT_EQ(ThreadBox(), nullptr) << "the box is gone";
    }
}

// Works on the box without a loop: the mode is set by hand, ApplyMode puts it into effect, and the
// controls are read back. The logo's right edge is the text's left edge in both modes, 49 + 35 =
// 84 and 99 + 35 = 134, and a notice has a narrower text, 140 wide instead of 250.
TEST(CommMessageBox, ModeShowsItsButtonsAndPlacesTheLabels) {
    const struct {
        int mode;
        bool ok, cancel, onlyOk;
        Rect logo, info;
    } kCases[] = {
        {0, true, true, false, {49, 60, 84, 95}, {84, 70, 334, 84}},
        {1, false, false, true, {99, 60, 134, 95}, {134, 70, 274, 84}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        CCommMessageBox box;
        ASSERT_TRUE(box.Create(nullptr, L"", 0x86C80000));
        box.m_iMode = c.mode;
        box.ApplyMode();
        box.SetTip(u"您输入的路径不合法。");
        EXPECT_EQ(box.FindControl(u"btnOk")->IsVisible(), c.ok);
        EXPECT_EQ(box.FindControl(u"btnCancel")->IsVisible(), c.cancel);
        EXPECT_EQ(box.FindControl(u"btnOnlyOk")->IsVisible(), c.onlyOk);
        EXPECT_TRUE(box.FindControl(u"btnClose")->IsVisible());
        EXPECT_EQ(box.FindControl(u"lbTipLogo")->GetPos(), c.logo);
        EXPECT_EQ(box.FindControl(u"lbTipInfo")->GetPos(), c.info);
        EXPECT_EQ(Narrow(box.FindControl(u"lbTipInfo")->GetText()), "您输入的路径不合法。");
        // Placed labels keep their places through a later layout.
        box.FindControl(u"btnOk")->SetVisible(!c.ok);
        EXPECT_EQ(box.FindControl(u"lbTipLogo")->GetPos(), c.logo);
    }
}

// FindBox looks for this class name, and with another one DriveBox would wait for ever. Create is
// given no size, so 353 by 180 comes from the box itself, and the click positions above rely on
// that layout.
TEST(CommMessageBox, WindowClassAndSkin) {
    CCommMessageBox box;
    ASSERT_TRUE(box.Create(nullptr, L"", 0x86C80000));
    wchar_t name[64] = {};
    GetClassNameW(box.GetHWND(), name, 64);
    EXPECT_STREQ(name, L"VeskoImeMessageBox");
    RECT r{};
    GetWindowRect(box.GetHWND(), &r);
    EXPECT_EQ(r.right - r.left, 353);
    EXPECT_EQ(r.bottom - r.top, 180);
}

}  // namespace
}  // namespace zandor::ui
