// Layouts and images at another pixel density.
#include <gtest/gtest.h>

#include <set>

#include "ui/ArtScale.h"
#include "ui/LayoutReader.h"
#include "ui/LayoutScale.h"
#include "ui/Resample.h"

namespace zandor::ui {
namespace {

TEST(LayoutScale, LengthsPlacesAndFontsScaleButValuesAndImageSourcesDoNot) {
    const LayoutResult r = ReadLayout(
        "<Window size=\"590,467\" caption=\"0,0,0,200\"><Font name=\"F\" "
        "size=\"12\"/><VerticalLayout>"
        "<Label name=\"a\" float=\"true\" pos=\"20,15,0,0\" width=\"120\" height=\"14\" font=\"0\" "
        "bkimage=\"file='x.png' source='26,0,52,26' dest='2,2,13,14' corner='1,1,1,1'\"/>"
        "<Progress name=\"p\" min=\"0\" max=\"100\" value=\"55\"/></VerticalLayout></Window>");
    ASSERT_TRUE(r.layout) << r.error.Describe();
    // ScaleLayout changes its argument, so each density works on its own copy of the parsed
    // layout. Scaling `at96` again would test a chain of two scalings instead of one.
    Layout at96 = *r.layout;
    ScaleLayout(at96, 96);
    // 96 is the density layouts are written for, so scaling to it must leave the sizes as they
    // are.
    EXPECT_EQ(at96.window.size, (Size{590, 467}));

    Layout l = *r.layout;
    ScaleLayout(l, 144);
    EXPECT_EQ(l.window.size, (Size{885, 701}));  // 467 * 1.5 = 700.5, rounded up
    EXPECT_EQ(l.window.caption, (Rect{0, 0, 0, 300}));
    EXPECT_EQ(l.fonts[0].size, 18);
    const ControlNode& label = l.root.children[0];
    // 20 becomes 30, and 15 becomes 22.5, which rounds up to 23.
    EXPECT_EQ(*label.Get<Rect>("pos"), (Rect{30, 23, 0, 0}));
    EXPECT_EQ(label.Get<Length>("width")->px, 180);
    EXPECT_EQ(label.Get<Length>("height")->px, 21);
    EXPECT_EQ(*label.Get<int32_t>("font"), 0);
    const ImageRef& image = *label.Get<ImageRef>("bkimage");
    EXPECT_EQ(image.source, (Rect{26, 0, 52, 26})) << "sources are image pixels";
    // Destination and corner are window lengths, unlike the source: 2 becomes 3, 13 becomes 19.5
    // and then 20, 14 becomes 21. A corner of 1 becomes 1.5 and then 2.
    EXPECT_EQ(image.dest, (Rect{3, 3, 20, 21}));
    EXPECT_EQ(image.corner, (Rect{2, 2, 2, 2}));
    // Progress numbers are quantities, not lengths. Scaled by mistake, 55 would turn into 83 and
    // 100 into 150.
    EXPECT_EQ(*l.root.children[1].Get<int32_t>("value"), 55);
    EXPECT_EQ(*l.root.children[1].Get<int32_t>("max"), 100);
}

TEST(LayoutScale, Rounding) {
    const struct {
        int value, dpi, want;
    } kCases[] = {{15, 144, 23}, {-15, 144, -23}, {1, 120, 1}, {2, 120, 3},
                  {26, 120, 33}, {26, 192, 52},   {0, 144, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
        EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.want);
    }
}

TEST(LayoutScale, MovingBetweenDensitiesLandsWhereAFreshLayoutIs) {
    // A window that goes from monitor to monitor must not creep: 15 is 23 at 144 DPI, and
    // 23 * 4/3 = 30.67 at 192 would be one pixel off the 30 a fresh layout has.
    const int kDpis[] = {96, 120, 144, 168, 192, 288};
    for (int v = -40; v <= 1200; ++v) {
        for (const int from : kDpis) {
            for (const int to : kDpis) {
                SCOPED_TRACE(testing::Message() << v << " from " << from << " to " << to);
                // ScaleBetween sees only the rounded value, yet must give what `v` itself gives at
                // the new density. ASSERT ends the test at the first mismatch instead of reporting
                // thousands.
                ASSERT_EQ(ScaleBetween(ScaleToDpi(v, from), from, to), ScaleToDpi(v, to));
            }
        }
    }
    // 23 at 144 goes back to 15, which is 30 at 192.
    EXPECT_EQ(ScaleBetween(23, 144, 192), 30);
    // Edges are scaled one by one, not position plus size: 99 becomes 148.5 and then 149, 134
    // becomes 201, 95 becomes 142.5 and then 143. The 35 x 35 square therefore ends up 52 wide and
    // 53 high.
    EXPECT_EQ(ScaleBetween(Rect{99, 60, 134, 95}, 96, 144), (Rect{149, 90, 201, 143}));
}

// The density mark goes before the extension of the last path part. In "v1.2/logo" the only dot
// belongs to the folder, so the mark goes at the end of the name. At 96 the name stays unchanged.
TEST(ArtScale, ScaledEntryNamesKeepTheFolderAndExtension) {
    const struct {
        const char* name;
        int dpi;
        const char* want;
    } kCases[] = {
        {"btn_next.png", 96, "btn_next.png"},
        {"btn_next.png", 144, "btn_next@1.5x.png"},
        {"btn_next.png", 192, "btn_next@2x.png"},
        {"en-US/btn_next.png", 192, "en-US/btn_next@2x.png"},
        {"v1.2/logo", 144, "v1.2/logo@1.5x"},
        {"logo", 192, "logo@2x"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArtEntryName(c.name, c.dpi), c.want);
    }
}

// With all three drawings, 97 already takes the 144 one, since shrinking is preferred to
// enlarging. Where nothing is dense enough the densest wins: 288 gets 192, and 192 gets 144 if
// that is the best in the package.
TEST(ArtScale, TheNearestArtAtOrAboveTheDensityElseTheDensestBelow) {
    const std::set<std::string> both{"a.png", "a@1.5x.png", "a@2x.png"};
    const std::set<std::string> only2x{"a.png", "a@2x.png"};
    const std::set<std::string> only15{"a.png", "a@1.5x.png"};
    const std::set<std::string> none{"a.png"};
    const struct {
        const std::set<std::string>* package;
        int dpi;
        const char* entry;
        // The density the chosen drawing was made for, which may differ from the one asked for.
        int artDpi;
    } kCases[] = {
        {&both, 72, "a.png", 96},        {&both, 96, "a.png", 96},
        {&both, 97, "a@1.5x.png", 144},  {&both, 120, "a@1.5x.png", 144},
        {&both, 144, "a@1.5x.png", 144}, {&both, 168, "a@2x.png", 192},
        {&both, 192, "a@2x.png", 192},   {&both, 288, "a@2x.png", 192},
        {&only2x, 120, "a@2x.png", 192}, {&only15, 192, "a@1.5x.png", 144},
        {&none, 144, "a.png", 96},       {&none, 192, "a.png", 96},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " with " << c.package->size() << " drawings");
        // ChooseArt learns what exists only through this predicate, so the test needs no real
        // package.
        const auto inPackage = [&](const std::string& e) { return c.package->count(e) > 0; };
        const ArtChoice art = ChooseArt("a.png", c.dpi, inPackage);
        EXPECT_EQ(art.entry, c.entry);
        EXPECT_EQ(art.dpi, c.artDpi);
    }
}

Pixmap Row(std::vector<uint32_t> pixels) {
    Pixmap p;
    // The width must be read before the vector is moved from below.
    p.width = static_cast<int>(pixels.size());
    p.height = 1;
    p.hasAlpha = true;
    p.pixels = std::move(pixels);
    return p;
}

TEST(Resample, FramesOfAStripDoNotBleedIntoEachOther) {
    // Three one-pixel frames: red, green, blue. Scaling the middle one shows green alone.
    const Pixmap strip = Row({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    // The source rectangle is left, top, right, bottom, with right and bottom exclusive, so {1, 0,
    // 2, 1} is the middle pixel alone. A filter reading past it would mix in red or blue.
    const Pixmap up = Resample(strip, {1, 0, 2, 1}, {3, 2});
    EXPECT_EQ(up.pixels, std::vector<uint32_t>(6, 0xFF00FF00));
}

TEST(Resample, ShrinkingAveragesAndGrowingInterpolates) {
    const Pixmap ramp = Row({0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF});
    const Pixmap half = Resample(ramp, {0, 0, 4, 1}, {2, 1});
    // Stops here on a wrong size, because the next lines index both pixels.
    ASSERT_EQ(half.pixels.size(), 2u);
    // Each output pixel covers two source pixels with a tent twice as wide: mostly its own pair.
    EXPECT_LT(half.pixels[0] & 0xFF, 0x40u);
    EXPECT_GT(half.pixels[1] & 0xFF, 0xC0u);
    const Pixmap two = Row({0xFF000000, 0xFFFFFFFF});
    const Pixmap grown = Resample(two, {0, 0, 2, 1}, {4, 1});
    const uint32_t blue[] = {grown.pixels[0] & 0xFF, grown.pixels[1] & 0xFF, grown.pixels[2] & 0xFF,
                             grown.pixels[3] & 0xFF};
    // The end pixels must keep the exact end values, so nothing from outside the source may be
    // blended in; the two between must rise from dark to light.
    EXPECT_EQ(blue[0], 0u);
    EXPECT_EQ(blue[3], 255u);
    EXPECT_LT(blue[1], blue[2]);
    EXPECT_GT(blue[1], 0u);
}

TEST(Resample, PremultipliedColourNeverExceedsAlpha) {
    const Pixmap mixed = Row({0x80808080, 0x00000000, 0xFFFFFFFF, 0x01010101});
    // Going from 4 x 1 to 7 x 3 gives uneven weights between pixels of very different alpha.
    // Rounding a colour channel above its alpha would make an invalid premultiplied pixel, which
    // is what the loop looks for.
    const Pixmap out = Resample(mixed, {0, 0, 4, 1}, {7, 3});
    for (uint32_t p : out.pixels) {
        const uint32_t a = p >> 24;
        EXPECT_LE((p >> 16) & 0xFF, a);
        EXPECT_LE((p >> 8) & 0xFF, a);
        EXPECT_LE(p & 0xFF, a);
    }
}

// 108322 x 39650 is 2^32 + 4 pixels: a 32-bit product would make a four-pixel buffer.
TEST(Resample, SizesWhoseAreaWrapsOrPassesTheLimitGiveNothing) {
    const Pixmap one = Row({0xFFFFFFFF, 0xFFFFFFFF});
    const struct {
        Size size;
        // Whether the result must have no pixels. 65536 x 65536 is 2^32 and would wrap to 0; 4097
        // x 4096 and 2^24 + 1 do not wrap but lie just above 2^24 pixels. 640 x 480 shows that
        // ordinary sizes still work.
        bool empty;
    } kCases[] = {
        {{108322, 39650}, true},
        {{65536, 65536}, true},
        {{4097, 4096}, true},
        {{1, 0x7FFFFFFF}, true},
        {{(1 << 24) + 1, 1}, true},
        {{640, 480}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << " x " << c.size.cy);
        const Pixmap out = Resample(one, {0, 0, 2, 1}, c.size);
        EXPECT_EQ(out.pixels.empty(), c.empty);
        if (!c.empty) EXPECT_EQ(out.pixels.size(), static_cast<size_t>(c.size.cx) * c.size.cy);
    }
}

}  // namespace
}  // namespace zandor::ui
