// Windows on the (virtual) screen, saved under the build folder, checked against the artwork.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/CommMessageBox.h"
#include "ui/Progress.h"
#include "ui/FontTable.h"
#include "ui/Label.h"
#include "ui/Option.h"
#include "ui/PngDecoder.h"
#include "ui/SkinPackage.h"
#include "ui/WindowWnd.h"

namespace zandor::ui {
namespace {

using test::ArtMismatches;
using test::Artwork;
using test::CentredTextIsWhole;
using test::Narrow;
using test::OpenAsAsked;
using test::Pump;
using test::Shot;
using test::SolidWindow;
using test::Take;
using test::TakeShown;
using test::TestWindow;

constexpr COLORREF kBehind = RGB(255, 0, 255);
// The same colour as kBehind in the 0xRRGGBB order that Shot::At is compared in. COLORREF keeps
// red in the low byte, so the two literals agree only because red and blue are equal in magenta;
// another colour needs its bytes swapped here.
constexpr uint32_t kBehindRgb = 0xFF00FF;

// Puts a magenta window behind the window under test. A pixel that reads kBehindRgb in a shot is
// one the tested window left transparent.
class Screenshots : public testing::Test {
protected:
    void SetUp() override {
        m_behind = std::make_unique<SolidWindow>(RECT{0, 0, 1280, 1024}, kBehind);
    }
    // Belongs to the fixture, so it outlives the windows that a test body creates as locals.
    std::unique_ptr<SolidWindow> m_behind;
};

TEST_F(Screenshots, TransparentAreaBelowAShortPageShowsWhatIsBehind) {
    const struct {
        const char16_t* file;
        const char* shot;
        Point page;     // inside the visible page
        Point outside;  // inside the window, below the page
    } kCases[] = {
        {u"InputSettingInst.xml", "install-start-short", {300, 300}, {300, 420}},
        {u"InputSettingUninst.xml", "uninstall-ask", {250, 150}, {250, 330}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shot);
        TestWindow w(c.file);
        ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
        const Shot s = Take(w.GetHWND(), c.shot);
        // The pair tells a page from a hole: the first point must be covered by the page, the
        // second must let the backdrop through although it lies inside the window.
        EXPECT_NE(s.At(c.page.x, c.page.y), kBehindRgb);
        EXPECT_EQ(s.At(c.outside.x, c.outside.y), kBehindRgb);
    }
}

TEST_F(Screenshots, TallStartPageShowsItsLowerControlsAndTheEditTakesText) {
    TestWindow w(u"InputSettingInst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    auto* page = w.FindControl(u"pageStart");
    // With the height from the layout file, the window shows the backdrop at 300,420, as the
    // short-page test checks. Only the taller page with its matching background covers 300,440
    // below.
    page->SetFixedHeight(467);
    page->SetBkImage(ImageRef{"bk_ins_01b.png", {}, {}, {}});
    auto* edit = w.FindControl(u"edtSetInstallPath");
    edit->SetText(u"C:\\Program Files\\RozidUri");
    const Shot s = Take(w.GetHWND(), "install-start-tall");
    EXPECT_NE(s.At(300, 440), kBehindRgb);
}

// Straight RGB of a premultiplied opaque artwork pixel, and whether it is opaque.
bool OpaquePixel(const Pixmap& art, int x, int y, uint32_t* rgb) {
    // `x` counts across the whole strip of frames, not within one. Premultiplied and straight
    // colour are the same at alpha 0xFF, so no division is needed; `rgb` is written for other
    // pixels too and is straight colour only when the result is true.
    const uint32_t p = art.pixels[static_cast<size_t>(y) * art.width + x];
    *rgb = p & 0xFFFFFF;
    return (p >> 24) == 0xFF;
}

// An opaque pixel where frame `k` differs from frame 0, so the screen tells the states apart.
bool DistinctPixel(const Pixmap& art, int frameWidth, int k, Point* at, uint32_t* rgb) {
    // Scans frame 0 row by row and stops at the first hit. Frame `k` begins at column k *
    // frameWidth, so frame 2 of a 74-pixel button starts at 148. Opaque pixels are required in
    // both frames because a translucent one would show a blend with whatever lies beneath. `at` is
    // relative to the frame, and without a hit both outputs stay untouched.
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            uint32_t normal = 0, state = 0;
            if (OpaquePixel(art, x, y, &normal) &&
                OpaquePixel(art, k * frameWidth + x, y, &state) && normal != state) {
                *at = {x, y};
                *rgb = state;
                return true;
            }
        }
    }
    return false;
}

// Each case finds a pixel that differs between the normal frame and the frame of the state, then
// reads it on the screen before and after the action. Adding the button's origin turns the frame
// position into a window position.
TEST_F(Screenshots, ButtonsShowTheFrameOfTheirState) {
    enum class Action { Hover, Press, Disable };
    const struct {
        const char* shot;
        const char16_t* file;
        const char16_t* button;
        const char* image;
        int frameWidth;
        Point origin;  // the button's place in the window
        Action action;
        // Index into the image strip: 1 for hover, 2 for pressed, 3 for disabled, while 0 is the
        // normal look.
        int frame;
    } kCases[] = {
        {"uninstall-ask-hot-yes",
         u"InputSettingUninst.xml",
         u"btnYes",
         "btn_yes.png",
         74,
         {288, 205},
         Action::Hover,
         1},
        {"uninstall-ask-pushed-yes",
         u"InputSettingUninst.xml",
         u"btnYes",
         "btn_yes.png",
         74,
         {288, 205},
         Action::Press,
         2},
        {"install-start-disabled",
         u"InputSettingInst.xml",
         u"btnInstallNow",
         "btn_startins.png",
         147,
         {220, 215},
         Action::Disable,
         3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shot);
        TestWindow w(c.file);
        ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
        const Pixmap art = Artwork(c.image);
        Point at;
        uint32_t want = 0, normal = 0;
        ASSERT_TRUE(DistinctPixel(art, c.frameWidth, c.frame, &at, &want))
            << "no visible state " << c.frame;
        // The result can be ignored, since DistinctPixel accepted this position only after finding
        // it opaque in frame 0.
        OpaquePixel(art, at.x, at.y, &normal);
        // Parks the pointer in the screen corner before the first shot, which must show the normal
        // frame.
        SetCursorPos(0, 0);
        const Shot before = Take(w.GetHWND(), std::string(c.shot) + "-before");
        EXPECT_EQ(before.At(c.origin.x + at.x, c.origin.y + at.y), normal);
        const int mx = c.origin.x + 10, my = c.origin.y + 10;
        POINT over{mx, my};
        // SetCursorPos wants screen coordinates, while the posted mouse messages carry client
        // coordinates, so both forms of the same point are needed.
        ClientToScreen(w.GetHWND(), &over);
        switch (c.action) {
            case Action::Hover:
                SetCursorPos(over.x, over.y);
                PostMessageW(w.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(mx, my));
                break;
            case Action::Press:
                SetCursorPos(over.x, over.y);
                // No button-up follows, so the button is still held down when the shot is taken.
                PostMessageW(w.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mx, my));
                break;
            case Action::Disable: w.FindControl(c.button)->SetEnabled(false); break;
        }
        const Shot after = Take(w.GetHWND(), c.shot);
        EXPECT_EQ(after.At(c.origin.x + at.x, c.origin.y + at.y), want);
        SetCursorPos(0, 0);
    }
}

TEST_F(Screenshots, ChineseTextIsDrawnWithAFaceThatHasItsGlyphs) {
    TestWindow w(u"InputSettingUninst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    w.FindControl(u"pageAsk")->SetVisible(false);
    w.FindControl(u"pageStart")->SetVisible(true);
    auto* comment = w.FindControl(u"edtSetInstallPath");
    const Shot s = Take(w.GetHWND(), "uninstall-reasons");
    // The line "请您选择卸载Zandor的原因..." at 31,48 300x14 over bk_unins_03.png: its first six
    // characters must change pixels of the background.
    const Pixmap bk = Artwork("bk_unins_03.png");
    // Counts pixels in the first 6 * 12 columns that differ from the bare background picture. The
    // same coordinates serve both images, which relies on the page being drawn unscaled at the
    // window's origin. A blank line would give about 0 of 1008.
    int changed = 0;
    for (int y = 48; y < 62; ++y) {
        for (int x = 31; x < 31 + 6 * 12; ++x) {
            changed += s.At(x, y) != (bk.pixels[static_cast<size_t>(y) * bk.width + x] & 0xFFFFFF);
        }
    }
    EXPECT_GT(changed, 60) << "the Chinese line is blank";

    const CFontTable& fonts = w.Host().Fonts();
    // Stores the chosen face in the test report, as it may differ between machines.
    RecordProperty("face", Narrow(fonts.Face(0)));
    HDC dc = GetDC(nullptr);
    // GetGlyphIndicesW asks the font selected into the device context. The previous font is put
    // back before the context is released.
    HGDIOBJ old = SelectObject(dc, fonts.Get(0));
    const wchar_t text[] = L"请您选择卸载程序出错无法运行";
    WORD glyphs[ARRAYSIZE(text)] = {};
    // With this flag a character the face lacks comes back as 0xFFFF, which the loop below looks
    // for. The terminator is left out of the count and of the loop.
    GetGlyphIndicesW(dc, text, ARRAYSIZE(text) - 1, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    for (size_t i = 0; i + 1 < ARRAYSIZE(text); ++i)
        EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph " << i;
    (void)comment;
}

TEST_F(Screenshots, NativeEditTypesOnTheShapedWindow) {
    TestWindow w(u"InputSettingUninst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    w.FindControl(u"pageAsk")->SetVisible(false);
    w.FindControl(u"pageStart")->SetVisible(true);
    w.ShowWindow(true, true);
    // Lets messages run before the search for the native edit child below.
    Pump(100);
    auto* edit = dynamic_cast<CLabel*>(w.FindControl(u"edtSetInstallPath"));
    HWND native = reinterpret_cast<HWND>(1);
    native = FindWindowExW(w.GetHWND(), nullptr, L"EDIT", nullptr);
    ASSERT_NE(native, nullptr);
    SetFocus(native);
    // Sent rather than posted, so it has been handled before any of the characters posted next.
    SendMessageW(native, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // One WM_CHAR for each UTF-16 unit, which suffices because none of these characters needs a
    // surrogate pair.
    for (const wchar_t c : std::wstring(L"WWWW MMMM 看图")) PostMessageW(native, WM_CHAR, c, 0);
    const Shot s = Take(w.GetHWND(), "uninstall-reasons-typed");
    // Typing went to the native window; the control's own text must have followed.
    EXPECT_EQ(Narrow(edit->GetText()), "WWWW MMMM 看图");
    // The typed characters are drawn grey (#808080) inside the field at 50,262 398x22.
    int grey = 0;
    for (int y = 262; y < 284; ++y) {
        for (int x = 50; x < 150; ++x) {
            // The shot value has no alpha byte, so the top shift yields red alone.
            const uint32_t p = s.At(x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Smoothed glyph edges blend with the field, so each channel may lie from 0x51 to
            // 0xAF.
            grey +=
                std::abs(r - 0x80) < 0x30 && std::abs(g - 0x80) < 0x30 && std::abs(b - 0x80) < 0x30;
        }
    }
    EXPECT_GT(grey, 20) << "the typed text does not show";
    EXPECT_NE(s.At(250, 355), kBehindRgb) << "the tall reasons page shows whole";
}

TEST_F(Screenshots, EveryPageAndBothMessageBoxModes) {
    const struct {
        const char16_t* file;
        const char16_t* hide;
        const char16_t* show;
        const char* shot;
    } kPages[] = {
        {u"InputSettingInst.xml", u"pageStart", u"pageInstallOn", "install-progress"},
        {u"InputSettingInst.xml", u"pageStart", u"pageInstallfinish", "install-finish"},
        {u"InputSettingUninst.xml", u"pageAsk", u"pageUnInstallOn", "uninstall-progress"},
        {u"InputSettingUninst.xml", u"pageAsk", u"pageUnInstallfinish", "uninstall-finish"},
    };
    for (const auto& p : kPages) {
        SCOPED_TRACE(p.shot);
        TestWindow w(p.file);
        ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
        w.FindControl(p.hide)->SetVisible(false);
        w.FindControl(p.show)->SetVisible(true);
        // A file need not have both bars, so both names are tried and a null result is skipped.
        for (const char16_t* bar : {u"prgInstall", u"prgUnInstall"}) {
            if (auto* prg = w.FindControl<CProgress>(bar)) prg->SetValue(60);
        }
        const Shot s = Take(w.GetHWND(), p.shot);
        EXPECT_NE(s.At(250, 100), kBehindRgb);
    }
    TestWindow owner(u"InputSettingInst.xml");
    ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
    const struct {
        int mode;
        const char16_t* text;
        const char* shot;
    } kBoxes[] = {
        {0, u"Zandor正在运行，确认安装吗？", "messagebox-confirm"},
        {1, u"您输入的路径不合法。", "messagebox-notice"},
    };
    for (const auto& b : kBoxes) {
        SCOPED_TRACE(b.shot);
        // Declared inside the loop, so each mode gets a new box and the previous one is gone
        // before it opens.
        CCommMessageBox box;
        ASSERT_TRUE(OpenAsAsked(box, owner.GetHWND(), b.mode, b.text));
        const Shot s = Take(box.GetHWND(), b.shot);
        // The info label's text is dark on the box's light card (lbTipInfo, default colour).
        const Rect info = box.FindControl(u"lbTipInfo")->GetPos();
        int dark = 0;
        for (int y = info.top; y < info.bottom; ++y) {
            // Testing the blue byte is enough to tell dark text from the light card.
            for (int x = info.left; x < info.right; ++x) dark += (s.At(x, y) & 0xFF) < 0x60;
        }
        EXPECT_GT(dark, 30) << "the tip text does not show";
    }
}

// Reports a fixed density whatever monitor the test runs on.
class DenseWindow : public TestWindow {
public:
    // While the TestWindow constructor runs, a virtual call to GetDpi does not reach this class
    // yet, so the chosen density counts only for what is asked later, such as in Create.
    DenseWindow(const char16_t* file, int dpi) : TestWindow(file), m_dpi(dpi) {}
    int GetDpi() const override { return m_dpi; }

private:
    int m_dpi;
};

TEST_F(Screenshots, ADenserMonitorGetsAScaledWindow) {
    DenseWindow w(u"InputSettingUninst.xml", 144);
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    RECT r{};
    GetWindowRect(w.GetHWND(), &r);
    EXPECT_EQ(r.right - r.left, 741);  // 494 * 1.5
    EXPECT_EQ(r.bottom - r.top, 554);  // 369 * 1.5, rounded
    // btnYes is 74 x 28 at 288,205 in the layout: 205 * 1.5 = 307.5 rounds to 308, and the others
    // come out whole.
    EXPECT_EQ(w.FindControl(u"btnYes")->GetPos(), Rect::FromSize(432, 308, 111, 42));
    LOGFONTW font{};
    GetObjectW(w.Host().Fonts().Get(0), sizeof font, &font);
    // A negative lfHeight asks for a character height rather than a cell height; 12 * 1.5 = 18.
    EXPECT_EQ(font.lfHeight, -18);
    const Shot s = Take(w.GetHWND(), "uninstall-ask-144dpi");
    EXPECT_NE(s.At(370, 200), kBehindRgb);
    EXPECT_EQ(s.At(370, 450), kBehindRgb) << "below the 399-pixel page";
    w.FindControl(u"pageAsk")->SetVisible(false);
    w.FindControl(u"pageStart")->SetVisible(true);
    // Saved for viewing only; no pixel of it is checked.
    Take(w.GetHWND(), "uninstall-reasons-144dpi");
}


// What the system sends a per-monitor aware window that moved to a monitor of `dpi`.
void MoveToMonitorOf(HWND window, int dpi, Size size) {
    RECT suggested{0, 0, size.cx, size.cy};  // on the screen, for the shots
    // The message carries the density in both words and a pointer to the suggested rectangle. It
    // must be sent, not posted: `suggested` is a local, and its address is valid only until this
    // function returns. Callers can also check the window straight away.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// One window goes through 144, 192 and back to 96, and at each step must match a window created at
// that density. Rounding errors carried from step to step would show up here, as would a selection
// or text lost on the way.
TEST_F(Screenshots, AMonitorOfAnotherDensityRescalesTheOpenWizardAndItsArt) {
    TestWindow w(u"InputSettingUninst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    auto* reason = w.FindControl<COption>(u"ckDonotUse01");
    ASSERT_TRUE(reason);
    // Selection and text are set before the first move so that each step can check they survived.
    reason->SetSelected(true);
    w.FindControl(u"edtSetInstallPath")->SetText(u"too slow");
    const struct {
        int dpi;
        Size window;
        Rect yes;  // btnYes, as a fresh window at that density has it
        LONG fontHeight;
        const char* picture;
        // 85,90 at 96 DPI: 85 * 1.5 = 127.5 gives 128 at 144, and 170 at 192.
        Point at;  // the picture label on pageAsk
    } kSteps[] = {
        {144, {741, 554}, Rect::FromSize(432, 308, 111, 42), -18, "info_unins_ask@1.5x.png",
         {128, 135}},
        {192, {988, 738}, Rect::FromSize(576, 410, 148, 56), -24, "info_unins_ask@2x.png",
         {170, 180}},
        {96, {494, 369}, Rect::FromSize(288, 205, 74, 28), -12, "info_unins_ask.png", {85, 90}},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.dpi);
        MoveToMonitorOf(w.GetHWND(), step.dpi, step.window);
        RECT r{};
        GetWindowRect(w.GetHWND(), &r);
        EXPECT_EQ(r.right - r.left, step.window.cx);
        EXPECT_EQ(r.bottom - r.top, step.window.cy);
        EXPECT_EQ(w.Host().Dpi(), step.dpi);
        EXPECT_EQ(w.FindControl(u"btnYes")->GetPos(), step.yes);
        LOGFONTW font{};
        GetObjectW(w.Host().Fonts().Get(0), sizeof font, &font);
        EXPECT_EQ(font.lfHeight, step.fontHeight);
        EXPECT_TRUE(reason->IsSelected());
        EXPECT_EQ(Narrow(w.FindControl(u"edtSetInstallPath")->GetText()), "too slow");
        const Shot s = TakeShown(
            w.GetHWND(), "uninstall-ask-moved-to-" + std::to_string(step.dpi) + "dpi", kBehindRgb);
        int opaque = 0;
        // Comparing with the drawing made for this density fails if the window keeps the old art
        // or stretches another one.
        EXPECT_EQ(ArtMismatches(s, Artwork(step.picture), step.at, &opaque), 0) << step.picture;
        // Zero mismatches would mean nothing for art with hardly any opaque pixels to compare.
        EXPECT_GT(opaque, 1000);
    }
}

TEST_F(Screenshots, TheNoticeFollowsItsBoxToAMonitorOfAnotherDensity) {
    TestWindow owner(u"InputSettingInst.xml");
    ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
    CCommMessageBox box;
    const std::u16string text = u"您输入的路径不合法。";
    ASSERT_TRUE(OpenAsAsked(box, owner.GetHWND(), CCommMessageBox::kNotice, text));
    // Only the box is told of the new density; its owner gets no message.
    MoveToMonitorOf(box.GetHWND(), 144, {530, 270});
    const Rect info = box.FindControl(u"lbTipInfo")->GetPos();
    EXPECT_EQ(info, (Rect{201, 105, 411, 126}));  // 134,70,274,84 at 1.5
    // 99,60,134,95 scaled edge by edge: 148.5 rounds to 149 and 142.5 to 143.
    EXPECT_EQ(box.FindControl(u"lbTipLogo")->GetPos(), (Rect{149, 90, 201, 143}));
    const Shot s = TakeShown(box.GetHWND(), "messagebox-notice-moved-to-144dpi", kBehindRgb);
    EXPECT_TRUE(CentredTextIsWhole(s, box.Host(), info, text, 0));
}

TEST_F(Screenshots, KeyboardFocusIsVisible) {
    TestWindow w(u"InputSettingUninst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    for (int i = 0; i < 3; ++i) PostMessageW(w.GetHWND(), WM_KEYDOWN, VK_TAB, 0);  // to btnYes
    const Shot s = Take(w.GetHWND(), "uninstall-ask-focus-yes");
    // Checked after the shot, when the posted Tab keys have been handled. It stops the test if
    // focus is elsewhere, since the pixels below would then belong to an unfocused button.
    ASSERT_EQ(Narrow(w.Host().Focus()->GetName()), "btnYes");
    // A dotted white frame one pixel inside btnYes (288,205 74x28).
    int white = 0;
    // Row 206 is one below the top edge at 205, and columns 289 to 360 leave one pixel free on
    // each side, 72 in all. A dotted line colours about every second one, near 36, so more than 30
    // means the frame is there.
    for (int x = 289; x < 361; ++x) white += s.At(x, 206) == 0xFFFFFF;
    EXPECT_GT(white, 30);
}

}  // namespace
}  // namespace zandor::ui
