// Toolkit behaviour on built windows: input, focus, repainting, filters, loops, threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "PngFixture.h"
#include "UiTestSupport.h"
#include "ZipFixture.h"
#include "ui/Button.h"
#include "ui/Dpi.h"
#include "ui/Edit.h"
#include "ui/LayoutScale.h"
#include "ui/MessageLoop.h"
#include "ui/Option.h"
#include "ui/Progress.h"

namespace zandor::ui {
namespace {

using test::Narrow;
using test::Pump;
using test::TestWindow;

// Drives built windows with Win32 messages and checks what the toolkit reports back. Built creates
// a window, input is posted with points packed by At (x in the low word, y in the high word), and
// Pump runs the queue; the notifications then stand in window.seen. Posted messages go through the
// queue and its filters, while sent ones reach the window directly, and several tests depend on
// that difference. Geometry is brought up to date with EnsureLayout where a test reads it after a
// change. The later tests replace the skin with small packages from FixtureSkin to check build
// failures and late decoding.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// The move comes first, as with a real mouse, so the window knows what lies under the pointer
// before the press. Posting returns at once, so the queue must be pumped before the caller reads
// the notifications.
void PostClick(HWND hwnd, int x, int y) {
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, At(x, y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, At(x, y));
    Pump(50);
}

// hwnd is null when the layout can't be built, and window.failure then says why. Tests that need a
// shown window call ShowWindow themselves.
struct Built {
    explicit Built(const char16_t* file) : window(file) {
        hwnd = window.Create(nullptr, L"toolkit", 0x86C80000);
    }
    TestWindow window;
    HWND hwnd;
};

// The notification order is a contract for handlers: during "click" IsSelected still gives the old
// value, so a handler that wants the new one must invert it or wait for "selectchanged".
TEST(Option, ClickArrivesBeforeTheToggleAndSelectChangedAfter) {
    Built b(u"InputSettingInst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    auto* page = b.window.FindControl(u"pageStart");
    page->SetFixedHeight(467);  // ckAgreement sits below the short form
    auto* agreement = b.window.FindControl<COption>(u"ckAgreement");
    ASSERT_TRUE(agreement->IsSelected());
    // The point lies in ckAgreement, which covers 30..139 by 405..420.
    PostClick(b.hwnd, 35, 412);
    // Fatal, because the next lines index both entries.
    ASSERT_EQ(b.window.seen.size(), 2u);
    EXPECT_EQ(Narrow(b.window.seen[0].type), "click");
    EXPECT_EQ(Narrow(b.window.seen[0].sender), "ckAgreement");
    EXPECT_TRUE(b.window.seen[0].selectedAtNotify) << "the handler still reads the old state";
    EXPECT_EQ(b.window.seen[0].point, (Point{35, 412}));
    EXPECT_EQ(Narrow(b.window.seen[1].type), "selectchanged");
    EXPECT_FALSE(b.window.seen[1].selectedAtNotify);
    EXPECT_FALSE(agreement->IsSelected());

    // The two earlier notifications must go, or the emptiness check below would see them.
    b.window.seen.clear();
    agreement->SetSelected(true);  // from code: no notification
    Pump(20);
    EXPECT_TRUE(b.window.seen.empty());
}

TEST(Button, ClickNeedsPressAndReleaseInsideAndAnEnabledButton) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    // btnYes is 288,205 74x28.
    PostMessageW(b.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 215));
    // The press at 300,215 was inside the button, which covers 288..362 by 205..233. The move
    // leaves it with the mouse button still held, so the release belongs to no click.
    PostMessageW(b.hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(100, 100));
    PostMessageW(b.hwnd, WM_LBUTTONUP, 0, At(100, 100));
    Pump(50);
    EXPECT_TRUE(b.window.seen.empty()) << "released outside: no click";

    PostClick(b.hwnd, 300, 215);
    ASSERT_EQ(b.window.seen.size(), 1u);
    EXPECT_EQ(Narrow(b.window.seen[0].sender), "btnYes");

    b.window.seen.clear();
    // The same point has just produced a click, so it is the disabled state and not the place that
    // stops the next one.
    b.window.FindControl(u"btnYes")->SetEnabled(false);
    PostClick(b.hwnd, 300, 215);
    EXPECT_TRUE(b.window.seen.empty()) << "a disabled button gets no input";
}

TEST(Button, EnterOrSpaceClicksTheFocusedButton) {
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
        SCOPED_TRACE(key);
        // A new window for each key keeps the first click out of the second count.
        Built b(u"InputSettingUninst.xml");
        ASSERT_TRUE(b.hwnd) << b.window.failure;
        b.window.FindControl(u"btnNo")->SetFocus();
        // No key up is posted, so the click can't depend on one.
        PostMessageW(b.hwnd, WM_KEYDOWN, key, 0);
        Pump(30);
        ASSERT_EQ(b.window.seen.size(), 1u);
        EXPECT_EQ(Narrow(b.window.seen[0].sender), "btnNo");
    }
}

TEST(Combo, PressSendsDropdownWithTheMousePoint) {
    Built b(u"InputSettingInst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    // The combo starts at 370, below the 355-pixel page of the loaded layout, so the page has to
    // grow before the press can reach it.
    b.window.FindControl(u"pageStart")->SetFixedHeight(467);
    // comSelectPath is 92,370 359x23; the drop button sits at its right end.
    PostMessageW(b.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(440, 380));
    PostMessageW(b.hwnd, WM_LBUTTONUP, 0, At(440, 380));
    Pump(30);
    // One entry in total: the release adds no "click" to the "dropdown". At x 440 the press is
    // right of the path edit, which ends at 428, and still inside the combo, which ends at 451.
    ASSERT_EQ(b.window.seen.size(), 1u);
    EXPECT_EQ(Narrow(b.window.seen[0].type), "dropdown");
    EXPECT_EQ(Narrow(b.window.seen[0].sender), "comSelectPath");
    EXPECT_EQ(b.window.seen[0].point, (Point{440, 380}));
}

TEST(Focus, OnlyAVisibleEnabledControlTakesItAndTheOldOneLosesItAnyway) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    CControl* yes = b.window.FindControl(u"btnYes");
    CControl* no = b.window.FindControl(u"btnNo");
    CControl* hidden = b.window.FindControl(u"btnUnInstallStart");  // on the hidden reasons page
    yes->SetFocus();
    EXPECT_TRUE(yes->IsFocused());
    no->SetFocus();
    EXPECT_FALSE(yes->IsFocused());
    EXPECT_TRUE(no->IsFocused());
    // The button's own flag is visible and just its page is hidden, so SetFocus has to take the
    // ancestors into account.
    hidden->SetFocus();
    EXPECT_FALSE(no->IsFocused());
    EXPECT_FALSE(hidden->IsFocused());
    // A refused request leaves the window without focus instead of giving it back to the old
    // control. Code that moves focus must not count on the old one staying.
    EXPECT_EQ(b.window.Host().Focus(), nullptr);
    yes->SetEnabled(false);
    yes->SetFocus();
    EXPECT_FALSE(yes->IsFocused());
}

TEST(Focus, TabMovesItInTreeOrderOverVisibleEnabledControls) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.FindControl(u"btnClosePageAsk")->SetEnabled(false);
    // Without a focus the first Tab takes the first control. btnClosePageAsk is passed over
    // because it is disabled, and controls on hidden pages are passed over too, so after btnNo the
    // order wraps to the start.
    const char* const kOrder[] = {"btnMinPageAsk", "btnYes", "btnNo", "btnMinPageAsk"};
    for (const char* want : kOrder) {
        SCOPED_TRACE(want);
        PostMessageW(b.hwnd, WM_KEYDOWN, VK_TAB, 0);
        Pump(20);
        // Fatal, since GetName is called through this pointer.
        ASSERT_NE(b.window.Host().Focus(), nullptr);
        EXPECT_EQ(Narrow(b.window.Host().Focus()->GetName()), want);
    }
    EXPECT_TRUE(b.window.Host().FocusVisible());
    // False steps backwards, and from the first control that wraps to the last one, btnNo.
    b.window.Host().MoveFocus(false);
    EXPECT_EQ(Narrow(b.window.Host().Focus()->GetName()), "btnNo");
    PostMessageW(b.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 215));
    PostMessageW(b.hwnd, WM_LBUTTONUP, 0, At(300, 215));
    Pump(20);
    EXPECT_FALSE(b.window.Host().FocusVisible()) << "a click hides the focus frame again";
}

TEST(CaptionBand, DragsOnPagesButNotOverButtonsOptionsOrTextControls) {
    const struct {
        const char16_t* file;
        const char16_t* showPage;  // null: as loaded
        Point p;
        LRESULT want;
    } kCases[] = {
        {u"InputSettingUninst.xml", nullptr, {200, 50}, HTCAPTION},      // page background
        {u"InputSettingUninst.xml", nullptr, {40, 20}, HTCAPTION},       // the title label
        {u"InputSettingUninst.xml", nullptr, {440, 15}, HTCLIENT},       // btnMinPageAsk
        {u"InputSettingUninst.xml", nullptr, {300, 199}, HTCAPTION},     // last row of the band
        {u"InputSettingUninst.xml", nullptr, {300, 215}, HTCLIENT},      // below the band (btnYes)
        {u"InputSettingUninst.xml", nullptr, {100, 240}, HTCLIENT},      // below the band
        {u"InputSettingUninst.xml", u"pageStart", {50, 105}, HTCLIENT},  // ckDonotUse01
        {u"InputSettingUninst.xml", u"pageStart", {300, 90}, HTCAPTION},
        {u"ComboxInputSettingInst.xml", nullptr, {100, 20}, HTCAPTION},
        {u"ComboxInputSettingInst.xml", nullptr, {336, 13}, HTCLIENT},  // btnClose
        {u"ComboxInputSettingInst.xml", nullptr, {100, 31}, HTCLIENT},  // below the 31-pixel band
        {u"InputSettingInst.xml", nullptr, {300, 240}, HTCLIENT},       // btnInstallNow
        {u"InputSettingInst.xml", nullptr, {100, 100}, HTCAPTION},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.file) << " " << c.p.x << "," << c.p.y);
        // A new window for each row, so a page switched for one point doesn't affect the next.
        Built b(c.file);
        ASSERT_TRUE(b.hwnd) << b.window.failure;
        if (c.showPage) {
            // pageAsk floats over the same corner as the other pages, so it has to be hidden for
            // the point to meet the page under test.
            b.window.FindControl(u"pageAsk")->SetVisible(false);
            b.window.FindControl(c.showPage)->SetVisible(true);
        }
        // Hit testing depends on current rectangles, and the switch above changes them.
        b.window.Host().EnsureLayout();
        POINT screen{c.p.x, c.p.y};
        // WM_NCHITTEST carries screen coordinates, while the table holds client points.
        ClientToScreen(b.hwnd, &screen);
        // Sent and not posted, because the answer is the return value. HTCAPTION makes Windows
        // drag the window, and HTCLIENT leaves the mouse to the controls.
        EXPECT_EQ(SendMessageW(b.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), c.want);
    }
}

TEST(Repaint, HoverRepaintsOnlyTheButtonAndAnUnchangedSetterNothing) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.ShowWindow(true, false);
    Pump(100);
    // Clears whatever the first painting left over, so that the update region read below stems
    // from the mouse move alone.
    ValidateRect(b.hwnd, nullptr);
    SendMessageW(b.hwnd, WM_MOUSEMOVE, 0, At(300, 215));  // onto btnYes
    RECT dirty{};
    GetUpdateRect(b.hwnd, &dirty, FALSE);
    // GetUpdateRect gives the bounding box of the region. Equality with the button's rectangle
    // therefore shows that nothing outside it was marked.
    EXPECT_EQ(FromRECT(dirty), Rect::FromSize(288, 205, 74, 28));

    ValidateRect(b.hwnd, nullptr);
    auto* bar = b.window.FindControl<CProgress>(u"prgUnInstall");
    // The three setters repeat what is already there: value 0, an empty text and a visible page.
    bar->SetValue(0);
    b.window.FindControl(u"btnNo")->SetText(u"");
    b.window.FindControl(u"pageAsk")->SetVisible(true);
    EXPECT_FALSE(GetUpdateRect(b.hwnd, nullptr, FALSE))
        << "setters that change nothing repaint nothing";
}

TEST(Progress, AValueOutsideTheRangeIsStoredAsGivenAndShownClamped) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.FindControl(u"pageAsk")->SetVisible(false);
    b.window.FindControl(u"pageUnInstallOn")->SetVisible(true);
    auto* bar = b.window.FindControl<CProgress>(u"prgUnInstall");  // 25,229 445x10
    const struct {
        int value;
        int fillWidth;
    } kCases[] = {{0, 0}, {55, 244}, {100, 445}, {150, 445}, {-20, 0}, {32, 142}};
    // The fill is rounded down: 445 * 32 / 100 = 142.4 gives 142. The order of the values also
    // makes the bar shrink again, from full to nothing at -20.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        bar->SetValue(c.value);
        b.window.Host().EnsureLayout();
        // 150 and -20 come back as they were set; clamping belongs to the drawn length and not to
        // the stored value.
        EXPECT_EQ(bar->GetValue(), c.value);
        EXPECT_EQ(bar->FillRect(), Rect::FromSize(25, 229, c.fillWidth, 10));
    }
}

TEST(Edit, TypingStopsAt255CharactersAndTheTextReachesTheControl) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.FindControl(u"pageAsk")->SetVisible(false);
    b.window.FindControl(u"pageStart")->SetVisible(true);
    auto* edit = b.window.FindControl<CEdit>(u"edtSetInstallPath");
    // The native window is asked for after the page is shown and the layout has run.
    b.window.Host().EnsureLayout();
    ASSERT_NE(edit->NativeWindow(), nullptr);
    // IsWindowVisible also takes the parents into account, so it is false for a child of an
    // unshown window. The second half allows for that.
    EXPECT_TRUE(IsWindowVisible(edit->NativeWindow()) || !IsWindowVisible(b.hwnd));
    edit->SetFocus();
    EXPECT_EQ(GetFocus(), edit->NativeWindow());
    EXPECT_EQ(Narrow(edit->GetText()), "请输入您的意见或建议：")
        << "nothing clears the placeholder";
    // The placeholder has 11 characters, which would otherwise count towards the limit of 255.
    SendMessageW(edit->NativeWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // 300 characters are 45 more than fit. They cycle through a to z, so the start of the text
    // shows which ones were kept.
    for (int i = 0; i < 300; ++i) PostMessageW(edit->NativeWindow(), WM_CHAR, L'a' + i % 26, 0);
    Pump(100);
    EXPECT_EQ(edit->GetText().size(), 255u);
    // The first characters stay, so the surplus is dropped at the end.
    EXPECT_EQ(Narrow(edit->GetText().substr(0, 3)), "abc");

    edit->SetText(u"好用");
    // The opposite direction: a text set on the control must show up in the native window.
    wchar_t native[16] = {};
    GetWindowTextW(edit->NativeWindow(), native, 16);
    EXPECT_STREQ(native, L"好用");
}

TEST(Edit, NativeWindowFollowsItsPageAndTheShortForm) {
    Built b(u"InputSettingInst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.ShowWindow(true, false);
    Pump(50);
    auto* edit = b.window.FindControl<CEdit>(u"edtSetInstallPath");
    // The native window exists even while its place is cut off, so it is visibility that changes
    // and not the handle.
    ASSERT_NE(edit->NativeWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(edit->NativeWindow())) << "below the 355-pixel short form";
    b.window.FindControl(u"pageStart")->SetFixedHeight(467);
    b.window.Host().EnsureLayout();
    EXPECT_TRUE(IsWindowVisible(edit->NativeWindow()));
    b.window.FindControl(u"pageStart")->SetVisible(false);
    // Showing and hiding of the native child is checked after a layout, as the page change alone
    // isn't claimed to be enough.
    b.window.Host().EnsureLayout();
    EXPECT_FALSE(IsWindowVisible(edit->NativeWindow())) << "hidden with its page";
}

// Writes its id into a list shared between filters when the watched message passes, so the list
// shows both the order and where the chain stopped. The list is held by reference and must outlive
// the filter.
class CountingFilter : public IMessageFilterUI {
public:
    CountingFilter(UINT watch, bool handle, std::vector<int>& order, int id)
        : m_watch(watch), m_handle(handle), m_order(order), m_id(id) {}
    LRESULT FilterMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
        // Other messages leave handled untouched, so the window's normal traffic isn't disturbed
        // during pumping.
        if (message != m_watch) return 0;
        m_order.push_back(m_id);
        handled = m_handle;
        return 0;
    }

private:
    UINT m_watch;
    bool m_handle;
    std::vector<int>& m_order;
    int m_id;
};

TEST(MessageFilter, QueuedMessagesOfTheWindowAndItsChildrenPassTheFiltersNewestFirst) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    const UINT probe = WM_APP + 5;
    std::vector<int> order;
    CountingFilter older(probe, false, order, 1), newer(probe, true, order, 2);
    b.window.Host().AddMessageFilter(&older);
    // Added last and therefore asked first. It reports the message as handled, which is why older
    // stays out of the list.
    b.window.Host().AddMessageFilter(&newer);
    PostMessageW(b.hwnd, probe, 0, 0);
    Pump(20);
    EXPECT_EQ(order, (std::vector<int>{2})) << "a handled message goes no further";

    order.clear();
    b.window.Host().RemoveMessageFilter(&newer);
    b.window.Host().EnsureLayout();
    // The edit's page is hidden here, yet after the layout it has a native window that can receive
    // messages.
    HWND child = b.window.FindControl<CEdit>(u"edtSetInstallPath")->NativeWindow();
    ASSERT_NE(child, nullptr);
    PostMessageW(child, probe, 0, 0);
    Pump(20);
    EXPECT_EQ(order, (std::vector<int>{1})) << "a child's queued message passes too";

    order.clear();
    // Sending on the window's own thread calls its procedure directly, without the message loop
    // where the filters sit.
    SendMessageW(b.hwnd, probe, 0, 0);
    EXPECT_TRUE(order.empty()) << "sent messages bypass the filters";
    // The host was given the address of a local object. The filter is destroyed before b at the
    // end of the test, so it has to be taken out while it still exists.
    b.window.Host().RemoveMessageFilter(&older);
}

TEST(MessageFilter, EscapeAsksToCloseWithCode1ByDefault) {
    Built b(u"ComboxInputSettingInst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    // The key waits in the queue until ShowModal runs its own loop.
    PostMessageW(b.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(b.window.ShowModal(), 1u);
    // By the time ShowModal returns, the window is already destroyed, so callers must not use the
    // handle afterwards.
    EXPECT_FALSE(IsWindow(b.hwnd));
}

// WM_CLOSE carries the result in its first parameter, so 7 comes back as 7. Closing through the
// system command gives no code, and the answer is 0 even though SC_CLOSE itself is a nonzero
// value.
TEST(ModalRun, AnswersTheCloseCodeAndZeroWithoutOne) {
    const struct {
        UINT message;
        WPARAM code;
        UINT want;
    } kCases[] = {{WM_CLOSE, 7, 7}, {WM_CLOSE, 2, 2}, {WM_SYSCOMMAND, SC_CLOSE, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        Built b(u"ComboxInputSettingInst.xml");
        ASSERT_TRUE(b.hwnd) << b.window.failure;
        PostMessageW(b.hwnd, c.message, c.code, 0);
        EXPECT_EQ(b.window.ShowModal(), c.want);
    }
}

TEST(MessageLoop, ReturnsTheQuitCode) {
    // The quit message is already waiting for this thread when the loop starts, so the loop ends
    // without a window or other input.
    PostQuitMessage(42);
    const LoopResult r = RunMessageLoop();
    EXPECT_EQ(r.end, LoopEnd::Quit);
    EXPECT_EQ(r.code, 42);
}

TEST(WindowThread, AnotherThreadReadsAndChangesControlsThroughTheWindowsThread) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    auto* bar = b.window.FindControl<CProgress>(u"prgUnInstall");
    const DWORD windowThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    // Empty until the worker has its answer, which also makes it the end condition of the pumping
    // loop.
    std::optional<int> read;
    bool changed = false;
    std::thread worker([&] {
        // Without a return value the call answers whether the function ran; with one, as below, it
        // answers an optional.
        changed = b.window.RunOnWindowThread([&] {
            ranOn = GetCurrentThreadId();
            bar->SetValue(55);
        });
        read = b.window.RunOnWindowThread([&] { return bar->GetValue(); });
        PostMessageW(b.hwnd, WM_APP, 0, 0);  // wakes the loop below
    });
    // The window's thread keeps serving its messages while the worker waits.
    while (!read) Pump(10);
    // Joined after the answer has arrived. Joining earlier would block the window's thread, which
    // the worker needs to run its calls.
    worker.join();
    EXPECT_TRUE(changed);
    EXPECT_EQ(ranOn, windowThread);
    EXPECT_EQ(read, 55);

    DestroyWindow(b.hwnd);
    // Starts with a value, so an empty result has to come from the call itself.
    std::optional<int> gone = 1;
    std::thread late([&] { gone = RunOnWindowThread(b.hwnd, [] { return 5; }); });
    // No pumping is needed here: with the window destroyed, the call has to come back without
    // being served.
    late.join();
    EXPECT_FALSE(gone) << "a window that is gone runs nothing";
}

TEST(Window, KeepsTheLayoutSizeWhenAPageSizeIsRecordedAndMinimises) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    // Records the size for the host and leaves the window alone: its height stays 369 and doesn't
    // become 266.
    b.window.SetPageSize(494, 266);
    EXPECT_EQ(b.window.Host().PageSize(), (Size{494, 266}));
    RECT r{};
    GetWindowRect(b.hwnd, &r);
    EXPECT_EQ(r.bottom - r.top, 369);
    b.window.ShowWindow(true, true);
    b.window.Minimize();
    Pump(50);
    EXPECT_TRUE(IsIconic(b.hwnd));
}

// Works in screen coordinates. The integer halving can lose half a pixel, which is why the callers
// allow a difference of 1.
POINT CentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(Window, StandsAtTheLayoutSizeCentredInTheWorkAreaOrOverItsShownOwner) {
    Built alone(u"InputSettingInst.xml");
    ASSERT_TRUE(alone.hwnd) << alone.window.failure;
    RECT r{};
    GetWindowRect(alone.hwnd, &r);
    const int dpi = WindowDpi(alone.hwnd);
    // The layout's 590 by 467 are unscaled units, so the expected size follows the DPI of the
    // window.
    EXPECT_EQ(r.right - r.left, ScaleToDpi(590, dpi));
    EXPECT_EQ(r.bottom - r.top, ScaleToDpi(467, dpi));
    // GetMonitorInfoW requires the structure's size in its first member; the rest starts at zero.
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(alone.hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const POINT centre = CentreOf(alone.hwnd);
    EXPECT_LE(std::abs(centre.x - (work.left + work.right) / 2), 1);
    EXPECT_LE(std::abs(centre.y - (work.top + work.bottom) / 2), 1);

    // An owner off the middle of the work area, small enough that the window stays inside.
    const POINT aim{(work.left + work.right) / 2 + 40, (work.top + work.bottom) / 2 + 30};
    // STATIC is a predefined window class and needs no registration. The 200x160 owner starts 100
    // left of and 80 above the aim, so its centre is the aim. It must be visible, as the test is
    // about a shown owner.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, aim.x - 100,
                                 aim.y - 80, 200, 160, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    // Made directly and not through Built, which passes no owner.
    TestWindow owned(u"ComboxInputSettingInst.xml");
    ASSERT_TRUE(owned.Create(owner, L"owned", 0x86C80000)) << owned.failure;
    const POINT over = CentreOf(owned.GetHWND());
    EXPECT_LE(std::abs(over.x - aim.x), 1);
    EXPECT_LE(std::abs(over.y - aim.y), 1);
    // The owned window goes first, because destroying an owner also destroys the windows it owns.
    DestroyWindow(owned.GetHWND());
    DestroyWindow(owner);
}

TEST(Window, TakesItsIconsFromIconGroup104) {
    Built b(u"ComboxInputSettingInst.xml");
    ASSERT_TRUE(b.hwnd) << b.window.failure;
    b.window.SetIcon(104);
    // WM_GETICON answers 0 when no icon is set. The two sizes are asked separately, since one can
    // be set without the other.
    EXPECT_NE(SendMessageW(b.hwnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(b.hwnd, WM_GETICON, ICON_SMALL, 0), 0);
}

// A fixture package of one layout and two images.
std::vector<uint8_t> FixtureSkin(const std::string& layout) {
    // The tests open a.xml by this fixed name, so a layout under test needs no name of its own.
    return test::BuildZip({
        {"a.xml", layout},
        {"red.png",
         [] {
             // The string is made from iterators and not from a C string, because PNG data
             // contains zero bytes that would end it early.
             auto p = test::SolidPng(4, 4, 0xFFFF0000);
             return std::string(p.begin(), p.end());
         }()},
        {"blue.png",
         [] {
             auto p = test::SolidPng(4, 4, 0xFF0000FF);
             return std::string(p.begin(), p.end());
         }()},
    });
}

TEST(SkinFailure, LayoutsThatCannotBeBuiltNameTheirFault) {
    const struct {
        const char* fault;
        std::string layout;
        const char* inWhy;
    } kCases[] = {
        {"malformed value",
         "<Window size=\"10,10\">\n<VerticalLayout>\n<Label name=\"lb\" "
         "pos=\"1,2\"/></VerticalLayout></Window>",
         "line 3: Label lb: attribute pos"},
        {"missing image", "<Window size=\"10,10\"><VerticalLayout bkimage=\"green.png\"/></Window>",
         "no entry \"green.png\""},
        {"not XML", "<Window", "not well-formed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        TestWindow w(u"a.xml");
        // The replacement bytes have to be in place before Create, which reads the skin and builds
        // the controls.
        w.UseSkinBytes(FixtureSkin(c.layout));
        EXPECT_EQ(w.Create(nullptr, L"", 0x86C80000), nullptr);
        EXPECT_NE(w.failure.find(c.inWhy), std::string::npos) << w.failure;
    }
    TestWindow missingLayout(u"missing.xml");
    // This layout is valid by itself; the fault is that the window asks for an entry the package
    // doesn't have.
    missingLayout.UseSkinBytes(FixtureSkin("<Window size=\"1,1\"><VerticalLayout/></Window>"));
    EXPECT_EQ(missingLayout.Create(nullptr, L"", 0x86C80000), nullptr);
    EXPECT_NE(missingLayout.failure.find("missing.xml"), std::string::npos);
    TestWindow notZip(u"a.xml");
    // 64 equal bytes hold no ZIP structure, so the fault is already in opening the package.
    notZip.UseSkinBytes(std::vector<uint8_t>(64, 'x'));
    EXPECT_EQ(notZip.Create(nullptr, L"", 0x86C80000), nullptr);
    EXPECT_FALSE(notZip.failure.empty());
}

TEST(Images, ArePaintedFromTheirEntryAndDecodedOnlyWhenFirstDrawn) {
    TestWindow w(u"a.xml");
    w.UseSkinBytes(FixtureSkin(
        "<Window size=\"20,10\"><VerticalLayout>"
        "<Container float=\"true\" pos=\"0,0,0,0\" width=\"10\" height=\"10\" bkimage=\"red.png\"/>"
        "<Container name=\"later\" visible=\"false\" float=\"true\" pos=\"10,0,0,0\" width=\"10\" "
        "height=\"10\" "
        "bkimage=\"blue.png\"/></VerticalLayout></Window>"));
    // Creation needs both images to exist in the package, but it succeeds without having decoded
    // the hidden one.
    ASSERT_TRUE(w.Create(nullptr, L"", 0x86C80000)) << w.failure;
    w.ShowWindow(true, false);
    Pump(50);
    EXPECT_TRUE(w.Host().Images().Tried("red.png"));
    EXPECT_FALSE(w.Host().Images().Tried("blue.png")) << "a hidden page costs no decoding";
    w.FindControl(u"later")->SetVisible(true);
    // UpdateWindow paints at once if something is marked for repainting, so no pumping is needed
    // before the next check.
    UpdateWindow(w.GetHWND());
    EXPECT_TRUE(w.Host().Images().Tried("blue.png"));
}

// Adds nothing to CControl; its type alone lets the lookup recognise it.
class Custom : public CControl {};

class CustomWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    // Null leaves the element to the builder's own choice of control. A control made here is
    // handed over to the caller, and this class keeps no pointer to it.
    CControl* CreateControl(std::u16string_view element) override {
        return element == u"Label" ? new Custom : nullptr;
    }
};

TEST(Builder, TheWindowsCallbackMayMakeItsOwnControls) {
    CustomWindow w(u"ComboxInputSettingInst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"", 0x86C80000)) << w.failure;
    EXPECT_NE(w.FindControl<Custom>(u"lbTipLogo"), nullptr);
    // The callback answered null for this element, so the usual button must have been built.
    EXPECT_NE(w.FindControl<CButton>(u"btnOk"), nullptr);
}

}  // namespace
}  // namespace zandor::ui
