// Pure pieces of the toolkit: strips, stacking, inline tags, window shapes, fonts, drag band.
#include <gtest/gtest.h>

#include "frame/Text.h"
#include "ui/AlphaShape.h"
#include "ui/BoxLayout.h"
#include "ui/CaptionBand.h"
#include "ui/FontChoice.h"
#include "ui/HtmlText.h"
#include "ui/ImageEntries.h"
#include "ui/LayoutReader.h"
#include "ui/ProgressFill.h"
#include "ZipFixture.h"
#include "ui/StateStrip.h"

namespace zandor::ui {
namespace {

// Checks the toolkit's calculations on literal input without creating a window: strip frames,
// child rectangles, inline tags, opaque areas, font fallback, the drag band and progress lengths.
// Rules with many edge cases run through a local table, with SCOPED_TRACE naming the case, so a
// failed row doesn't hide the ones after it. Rectangles are given as left, top, right, bottom,
// with the right and bottom edges outside. The last test joins several parts and sends a small
// package built in memory through ZipArchive, ReadLayout and FindMissingImage. The tests share no
// state and may run in any order.
TEST(StateStrip, FramesOfTheSkinStrips) {
    // Sizes and frame counts of the skin's strips; frame k spans x = k*w .. (k+1)*w.
    const struct {
        Size image;
        int frames;
        int index;
        // An empty rectangle answers a request that has no frame: index 3 of 3, index -1, a count
        // of 0, or a width of 33 that doesn't divide by 4.
        Rect want;
    } kCases[] = {
        {{78, 26}, 3, 0, {0, 0, 26, 26}},
        {{78, 26}, 3, 2, {52, 0, 78, 26}},
        {{222, 28}, 3, 1, {74, 0, 148, 28}},
        {{240, 28}, 3, 2, {160, 0, 240, 28}},
        {{588, 48}, 4, 3, {441, 0, 588, 48}},
        {{33, 12}, 3, 1, {11, 0, 22, 12}},
        {{33, 12}, 3, 3, {}},
        {{33, 12}, 4, 0, {}},
        {{33, 12}, 0, 0, {}},
        {{33, 12}, 3, -1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.image.cx << "x" << c.image.cy << " " << c.frames << " #" << c.index);
        EXPECT_EQ(StripFrame(c.image, c.frames, c.index), c.want);
    }
}

// Buttons have a frame for each of four states. Checks make do with three, as hot and pushed share
// frame 1 and a selected box takes frame 2 even while hot.
TEST(StateStrip, ButtonAndCheckFrames) {
    EXPECT_EQ(ButtonFrame(ButtonState::Normal), 0);
    EXPECT_EQ(ButtonFrame(ButtonState::Hot), 1);
    EXPECT_EQ(ButtonFrame(ButtonState::Pushed), 2);
    EXPECT_EQ(ButtonFrame(ButtonState::Disabled), 3);
    EXPECT_EQ(CheckFrame(ButtonState::Normal, false), 0);
    EXPECT_EQ(CheckFrame(ButtonState::Hot, false), 1);
    EXPECT_EQ(CheckFrame(ButtonState::Pushed, false), 1);
    EXPECT_EQ(CheckFrame(ButtonState::Hot, true), 2);
    // One frame of the 33x12 strip is 33 / 3 = 11 wide, so the box is drawn at its own size.
    EXPECT_EQ(kCheckFrameDest.Width(), 11);
    EXPECT_EQ(kCheckFrameDest.Height(), 12);
}

TEST(BoxLayout, UninstallPagesStackWithHiddenOnesTakingNoRoom) {
    // pageAsk floats at 0,0 494x266; the three stacked pages are 369, 266 and 266 high.
    const Rect window{0, 0, 494, 369};
    // The columns are visible, floating, pos, width and height. A width of 0 takes the parent's,
    // which is how the stacked pages come out 494 wide.
    std::vector<BoxItem> pages = {
        {true, true, {0, 0, 0, 0}, 494, 266},
        {false, false, {}, 0, 369},
        {true, false, {}, 0, 266},
        {false, false, {}, 0, 266},
    };
    // Hidden items keep their slot in the result, so an index means the same in rects and in
    // pages.
    auto rects = LayOutChildren(Flow::Vertical, window, {}, pages);
    EXPECT_EQ(rects[0], (Rect{0, 0, 494, 266}));
    EXPECT_EQ(rects[2], (Rect{0, 0, 494, 266}));  // first visible page in flow starts at the top
    // With the 369-high page shown first, the next one moves to 369..635, below the window's
    // bottom edge. Stacking neither shrinks nor clips it.
    pages[1].visible = true;
    rects = LayOutChildren(Flow::Vertical, window, {}, pages);
    EXPECT_EQ(rects[1], (Rect{0, 0, 494, 369}));
    EXPECT_EQ(rects[2], (Rect{0, 369, 494, 635}));
}

TEST(BoxLayout, FloatingChildrenSitAtPosFromTheParentCornerIgnoringInset) {
    const Rect page{10, 20, 504, 389};
    const Rect inset{5, 2, 5, 8};
    const std::vector<BoxItem> items = {
        {true, true, {456, 7, 0, 0}, 26, 26},   // size from width and height
        {true, true, {30, 65, 65, 100}, 0, 0},  // size from pos
        {true, false, {}, 0, 0},                // in flow: fills the inner rectangle
    };
    const auto rects = LayOutChildren(Flow::Overlay, page, inset, items);
    // The parent's corner is added and the inset is not: 10 + 456 = 466 and 20 + 7 = 27, then 26
    // more each way. The next item takes 65 - 30 = 35 and 100 - 65 = 35 from pos, since its width
    // and height are 0.
    EXPECT_EQ(rects[0], (Rect{466, 27, 492, 53}));
    EXPECT_EQ(rects[1], (Rect{40, 85, 75, 120}));
    // Here the inset counts on all four sides: 10 + 5, 20 + 2, 504 - 5 and 389 - 8.
    EXPECT_EQ(rects[2], (Rect{15, 22, 499, 381}));
}

TEST(BoxLayout, ChildrenWithoutHeightShareTheRest) {
    const std::vector<BoxItem> items = {
        {true, false, {}, 0, 40}, {true, false, {}, 0, 0}, {true, false, {}, 50, 0}};
    // The fixed 40 leaves 61 of 101 pixels for two items, so they get 30 and 31. The item with
    // width 50 keeps it, while the others span the full 100.
    const auto rects = FlowPass(Flow::Vertical, {0, 0, 100, 101}, items);
    EXPECT_EQ(rects[0], (Rect{0, 0, 100, 40}));
    EXPECT_EQ(rects[1], (Rect{0, 40, 100, 70}));
    EXPECT_EQ(rects[2], (Rect{0, 70, 50, 101}));  // the last one takes the odd pixel
}

TEST(HtmlText, TagsOfTheAgreementLink) {
    const auto runs = ParseHtmlText(u"<u><c #95cefe>用户许可协议</c></u>");
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 1u);
    // Two tags around the same text give one run with both effects. The six hex digits get full
    // alpha put in front.
    EXPECT_EQ((*runs)[0], (TextRun{u"用户许可协议", true, Color{0xFF95CEFE}}));
}

TEST(HtmlText, RunsKeepPlainTextBetweenTags) {
    const auto runs = ParseHtmlText(u"read <u>this</u> and <c #ff0000>that <u>one</u></c>!");
    ASSERT_TRUE(runs);
    // A run ends where a tag changes the style, and a closing tag restores the outer one: "one"
    // keeps the red of its enclosing tag, and "!" has neither effect.
    const std::vector<TextRun> want = {{u"read ", false, {}},
                                       {u"this", true, {}},
                                       {u" and ", false, {}},
                                       {u"that ", false, Color{0xFFFF0000}},
                                       {u"one", true, Color{0xFFFF0000}},
                                       {u"!", false, {}}};
    EXPECT_EQ(*runs, want);
}

// One fault refuses the whole text. The list has unclosed, unopened and crossed tags, an unknown
// tag, a colour that is missing or a digit short, a bare "<" and a tag cut off at the end.
TEST(HtmlText, BrokenTagsAreRefused) {
    for (const char16_t* bad : {u"<u>open", u"close</u>", u"<u><c #000000>x</u></c>", u"<b>x</b>",
                                u"<c>x</c>", u"<c #00000>x</c>", u"a < b", u"<u"}) {
        SCOPED_TRACE(ToUtf8(bad));
        EXPECT_FALSE(ParseHtmlText(bad));
    }
    std::u16string deep;
    // A thousand openings without an end must still give a plain refusal, however the parser keeps
    // track of nesting.
    for (int i = 0; i < 1000; ++i) deep += u"<u>";
    EXPECT_FALSE(ParseHtmlText(deep));
}

TEST(AlphaShape, ShortPageInATallWindowGivesOneRectangle) {
    // A 4x6 window whose top 3 rows are an opaque page; the rest was never painted.
    std::vector<uint32_t> px(4 * 6, 0);
    // 12 pixels are the top three rows of four. Their equal spans merge into one rectangle of
    // height 3, and the rows with zero alpha add nothing.
    for (int i = 0; i < 12; ++i) px[i] = 0xFF336699;
    const auto rects = OpaqueRects(px.data(), 4, 6, 4);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (Rect{0, 0, 4, 3}));
}

TEST(AlphaShape, HolesAndHalfTransparentEdges) {
    // The two edge values sit on either side of the limit: alpha 0x80 still belongs to the shape,
    // 0x7F no longer does.
    const uint32_t O = 0xFF000000, T = 0x00000000, EDGE_IN = 0x80000000, EDGE_OUT = 0x7F000000;
    const std::vector<uint32_t> px = {
        O, O, O, O, O, T, T, O, EDGE_IN, O, O, EDGE_OUT,
    };
    const auto rects = OpaqueRects(px.data(), 4, 3, 4);
    // The middle row splits around its hole into 0..1 and 3..4, and the last row ends at 3 because
    // of its faint pixel. The spans differ from row to row, so nothing merges downwards.
    const std::vector<Rect> want = {{0, 0, 4, 1}, {0, 1, 1, 2}, {3, 1, 4, 2}, {0, 2, 3, 3}};
    EXPECT_EQ(rects, want);
}

// An installed face is kept whatever the list holds. Otherwise the preferred face wins even when
// it stands later in the list, then the first usable one; names with a leading "@" are vertical
// faces and are passed over. With an empty list the requested name comes back unchanged.
TEST(FontChoice, MissingFaceFallsBackToAnInstalledCjkFace) {
    const std::u16string yahei = u"微软雅黑";
    const struct {
        const char* why;
        bool installed;
        std::vector<std::u16string> cjk;
        std::u16string want;
    } kCases[] = {
        {"installed", true, {u"WenQuanYi Micro Hei"}, yahei},
        {"preferred fallback",
         false,
         {u"AR PL UMing CN", u"@WenQuanYi Micro Hei", u"WenQuanYi Micro Hei"},
         u"WenQuanYi Micro Hei"},
        {"any horizontal CJK face",
         false,
         {u"@AR PL UMing CN", u"AR PL UMing CN"},
         u"AR PL UMing CN"},
        {"nothing to fall back to", false, {}, yahei},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ChooseFace(yahei, c.installed, c.cjk), c.want);
    }
}

TEST(CaptionBand, BandOfTheWizardsAndTheBox) {
    const Size wizard{494, 369};
    // The third value is an inset from the right edge, so 0 lets the band span the full width.
    // From top 0 the band covers rows 0 to 199, and row 200 is outside.
    const Rect caption{0, 0, 0, 200};
    EXPECT_TRUE(InCaptionBand(caption, wizard, {0, 0}));
    EXPECT_TRUE(InCaptionBand(caption, wizard, {493, 199}));
    EXPECT_FALSE(InCaptionBand(caption, wizard, {10, 200}));
    EXPECT_FALSE(InCaptionBand(caption, wizard, {494, 10}));
    EXPECT_FALSE(
        InCaptionBand({10, 5, 20, 31}, {353, 180}, {340, 10}));  // r is from the right edge
    // 353 - 20 = 333 is the band's right edge, so 332 is the last column inside and 340 is beyond
    // it.
    EXPECT_TRUE(InCaptionBand({10, 5, 20, 31}, {353, 180}, {332, 10}));
}

// The result is rounded down: 445 * 55 / 100 = 244.75 gives 244. An empty or reversed range gives
// 0 instead of a division by zero. With the limits INT32_MIN and INT32_MAX the span is 2^32 - 1,
// too large for a 32-bit int, so the calculation needs wider numbers to reach 253.
TEST(ProgressFill, ValuesOutsideTheRangeFillClamped) {
    const struct {
        int length, minimum, maximum, value, want;
    } kCases[] = {
        {445, 0, 100, 55, 244},
        {445, 0, 100, 150, 445},
        {445, 0, 100, -20, 0},
        {100, 50, 150, 100, 50},
        {100, 0, 0, 5, 0},
        {100, 10, 0, 5, 0},
        {506, INT32_MIN, INT32_MAX, 0, 253},
        {0, 0, 100, 50, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " " << c.value);
        EXPECT_EQ(FilledLength(c.length, c.minimum, c.maximum, c.value), c.want);
    }
}

TEST(ImageEntries, AnImageThatThePackageLacksIsNamedWithItsElement) {
    // The content "x" is no picture, and that doesn't matter: the search asks whether an entry
    // exists and doesn't decode it.
    const auto zip = test::BuildZip({{"a.png", "x"}});
    auto archive = ZipArchive::Open(zip.data(), zip.size());
    ASSERT_TRUE(archive);
    const LayoutResult r = ReadLayout(
        "<Window size=\"1,1\"><VerticalLayout bkimage=\"a.png\">\n"
        "<Button name=\"btnOk\" normalimage=\"file='a.png'\" hotimage=\"file='b.png' "
        "source='0,0,1,1'\"/>"
        "</VerticalLayout></Window>");
    ASSERT_TRUE(r.layout) << r.error.Describe();
    const auto missing = FindMissingImage(r.layout->root, *archive);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Describe(),
              "line 2: Button btnOk: attribute hotimage: no entry \"b.png\" in the skin package");
}

}  // namespace
}  // namespace zandor::ui
