// A DPI-aware process at the density its Wine prefix sets: run by run-dpi-screens.sh, once per
// density, each time in a prefix of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiTestSupport.h"
#include "ui/ArtScale.h"
#include "ui/CommMessageBox.h"
#include "ui/Dpi.h"
#include "ui/LayoutScale.h"
#include "ui/Resample.h"

namespace zandor::ui {
namespace {

using test::ArtMismatches;
using test::Artwork;
using test::CentredTextIsWhole;
using test::OpenAsAsked;
using test::Shot;
using test::SolidWindow;
using test::TakeShown;
using test::TestWindow;

// Before any window: the whole program is aware, as an installer with a DPI-aware manifest is.
const bool kAware = SetProcessDPIAware() != FALSE;

int PrefixDpi() {
    const char* v = std::getenv("ZANDOR_EXPECT_DPI");
    return v ? std::atoi(v) : 0;
}

constexpr uint32_t kBehindRgb = 0xFF00FF;

std::string ShotName(const char* what) {
    return "dpi" + std::to_string(PrefixDpi()) + "-" + what;
}

class DpiScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kAware);
        ASSERT_GT(PrefixDpi(), 0) << "run by run-dpi-screens.sh, which sets ZANDOR_EXPECT_DPI";
        m_behind = std::make_unique<SolidWindow>(RECT{0, 0, 1280, 1024}, RGB(255, 0, 255));
    }
    std::unique_ptr<SolidWindow> m_behind;
};

TEST_F(DpiScreens, WindowsAreBuiltAtThePrefixDensity) {
    TestWindow w(u"InputSettingUninst.xml");
    ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
    EXPECT_EQ(WindowDpi(w.GetHWND()), PrefixDpi());
    EXPECT_EQ(w.Host().Dpi(), PrefixDpi());
    RECT r{};
    GetWindowRect(w.GetHWND(), &r);
    EXPECT_EQ(r.right - r.left, ScaleToDpi(494, PrefixDpi()));
}

// The box as a wizard asks it (CCommMessageBox::Ask without its modal run), at the density the
// process is given: both label places scale with the box, and the whole text shows.
TEST_F(DpiScreens, TheMessageBoxTextIsWholeInBothModes) {
    TestWindow owner(u"InputSettingInst.xml");
    ASSERT_TRUE(owner.Create(nullptr, L"owner", 0x96C80000)) << owner.failure;
    const struct {
        int mode;
        const char16_t* text;
        Rect info;  // window coordinates at 96 DPI, as the wizards place it
        const char* shot;
    } kBoxes[] = {
        {CCommMessageBox::kConfirm, u"Zandor正在运行，确认安装吗？", {84, 70, 334, 84},
         "messagebox-confirm"},
        {CCommMessageBox::kNotice, u"您输入的路径不合法。", {134, 70, 274, 84},
         "messagebox-notice"},
    };
    for (const auto& b : kBoxes) {
        SCOPED_TRACE(b.shot);
        CCommMessageBox box;
        ASSERT_TRUE(OpenAsAsked(box, owner.GetHWND(), b.mode, b.text));
        const Rect info = box.FindControl(u"lbTipInfo")->GetPos();
        EXPECT_EQ(info, ScaleToDpi(b.info, PrefixDpi()));
        const Shot s = TakeShown(box.GetHWND(), ShotName(b.shot), kBehindRgb);
        EXPECT_TRUE(CentredTextIsWhole(s, box.Host(), info, b.text, 0));
    }
}

// Each picture is the art drawn for the density, shown pixel for pixel; the 1x art enlarged
// would differ from it in many pixels.
TEST_F(DpiScreens, PicturesAreTheArtDrawnForTheDensity) {
    const struct {
        const char16_t* file;
        const char16_t* hide;
        const char16_t* show;
        const char* image;
        Point at;  // the picture label at 96 DPI
        const char* shot;
    } kCases[] = {
        {u"InputSettingUninst.xml", nullptr, nullptr, "info_unins_ask.png", {85, 90},
         "uninstall-ask"},
        {u"InputSettingUninst.xml", u"pageAsk", u"pageUnInstallfinish", "info_unins_finish.png",
         {99, 90}, "uninstall-finish"},
    };
    const int dpi = PrefixDpi();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shot);
        TestWindow w(c.file);
        ASSERT_TRUE(w.Create(nullptr, L"shot", 0x96C80000)) << w.failure;
        if (c.hide) {
            w.FindControl(c.hide)->SetVisible(false);
            w.FindControl(c.show)->SetVisible(true);
        }
        const Shot s = TakeShown(w.GetHWND(), ShotName(c.shot), kBehindRgb);
        const Pixmap art = Artwork(ArtEntryName(c.image, dpi).c_str());
        const Point at{ScaleToDpi(c.at.x, dpi), ScaleToDpi(c.at.y, dpi)};
        int opaque = 0;
        EXPECT_EQ(ArtMismatches(s, art, at, &opaque), 0) << ArtEntryName(c.image, dpi);
        EXPECT_GT(opaque, 1000);
        if (dpi != 96) {
            const Pixmap one = Artwork(c.image);
            Pixmap enlarged = Resample(one, {0, 0, one.width, one.height}, {art.width, art.height});
            int differ = 0;
            for (size_t i = 0; i < art.pixels.size(); ++i) {
                const uint32_t a = art.pixels[i], e = enlarged.pixels[i];
                differ += (a >> 24) == 0xFF && std::abs(int(a & 0xFF) - int(e & 0xFF)) > 24;
            }
            EXPECT_GT(differ, 100) << "the denser art must be told apart from the 1x art";
        }
    }
}

}  // namespace
}  // namespace zandor::ui
