// The packed skin through the portable toolkit; sizes and frames come from the skin's table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "ui/ArtScale.h"
#include "ui/ImageEntries.h"
#include "ui/LayoutScale.h"
#include "ui/LayoutReader.h"
#include "ui/PngDecoder.h"
#include "ui/StateStrip.h"
#include "ui/ZipArchive.h"

namespace zandor::ui {
namespace {

// Opens the packed skin and compares its images and layouts with the kImages table and with the
// toolkit's own frame rules. Before each test the SkinPackage fixture loads the file named by
// ZANDOR_SKIN_ZIP through PackageBytes and opens it as an archive. The image tests read and decode
// entries; the layout tests parse the XML and then look for missing images or walk the controls
// with CheckStates. kImages is the shared reference, as its sizes and frame counts also decide
// which source rectangles the layouts must use. A file that can't be opened yields an empty vector
// here, and the archive is then opened on zero bytes.
std::vector<uint8_t> PackageBytes() {
    std::ifstream in(ZANDOR_SKIN_ZIP, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SkinPackage : public testing::Test {
protected:
    void SetUp() override {
        m_bytes = PackageBytes();
        std::string error;
        m_zip = ZipArchive::Open(m_bytes.data(), m_bytes.size(), &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_zip
        // without checking it.
        ASSERT_TRUE(m_zip) << ZANDOR_SKIN_ZIP << ": " << error;
    }
    // The archive is opened on a pointer into this vector, so the bytes stay here unchanged while
    // m_zip is in use. Declared first, they are also destroyed after it.
    std::vector<uint8_t> m_bytes;
    std::optional<ZipArchive> m_zip;
};

// For a strip the width is that of the whole picture: 588 with 4 frames is 147 per frame, the
// width of btnInstallNow.
const struct {
    const char* name;
    int width, height;
    bool alpha;
    int frames;  // 0: drawn whole
} kImages[] = {
    {"bk_ins_01a.png", 590, 355, true, 0},       {"bk_ins_01b.png", 590, 467, true, 0},
    {"bk_ins_0203.png", 590, 405, true, 0},      {"bk_unins_01.png", 494, 266, true, 0},
    {"bk_unins_03.png", 494, 369, true, 0},      {"box_bk.png", 353, 180, true, 0},
    {"btn_box_norm.png", 84, 36, true, 0},       {"btn_box_hove.png", 84, 36, true, 0},
    {"btn_box_down.png", 84, 36, true, 0},       {"btn_close_norm.png", 23, 23, true, 0},
    {"btn_close_hove.png", 23, 23, false, 0},    {"btn_close_down.png", 23, 23, false, 0},
    {"btn_close.png", 78, 26, true, 3},          {"btn_min.png", 78, 26, true, 3},
    {"btn_yes.png", 222, 28, true, 3},           {"btn_no.png", 222, 28, true, 3},
    {"btn_sure.png", 222, 28, true, 3},          {"btn_unins_cancel.png", 222, 28, true, 3},
    {"btn_start_unins.png", 240, 28, true, 3},   {"btn_startins.png", 588, 48, true, 4},
    {"btn_ins_cancel.png", 240, 28, true, 3},    {"btn_run.png", 240, 28, true, 3},
    {"btn_finish.png", 240, 28, true, 3},        {"btn_next.png", 240, 28, true, 3},
    {"combo_ins.png", 359, 23, true, 0},         {"option_check.png", 33, 12, true, 3},
    {"info_unins_ask.png", 326, 44, true, 0},    {"info_unins_ing.png", 345, 53, true, 0},
    {"info_unins_finish.png", 292, 44, true, 0}, {"lb_box_tip.png", 35, 35, true, 0},
    {"progress_bk.png", 506, 10, true, 0},       {"progress_for.png", 290, 10, true, 0},
};

const char* const kLayouts[] = {"InputSettingInst.xml", "InputSettingUninst.xml",
                                "ComboxInputSettingInst.xml"};

TEST_F(SkinPackage, EveryImageDecodesAtItsSize) {
    for (const auto& image : kImages) {
        SCOPED_TRACE(image.name);
        std::string error;
        // Reading and decoding fail separately, each with its own error text, so an unreadable
        // entry can be told from a bad picture.
        auto bytes = m_zip->Read(image.name, &error);
        ASSERT_TRUE(bytes) << error;
        auto pixmap = DecodePng(bytes->data(), bytes->size(), &error);
        ASSERT_TRUE(pixmap) << error;
        EXPECT_EQ(pixmap->width, image.width);
        EXPECT_EQ(pixmap->height, image.height);
        EXPECT_EQ(pixmap->hasAlpha, image.alpha);
    }
}

// The shipped skin also holds every image drawn at 1.5x and at 2x.
TEST_F(SkinPackage, EveryImageHasItsDenserArtAtTheScaledSize) {
    for (const auto& image : kImages) {
        // 96 is the plain scale, so 144 is 1.5 times and 192 twice the size.
        for (const int dpi : {144, 192}) {
            const std::string name = ArtEntryName(image.name, dpi);
            SCOPED_TRACE(name);
            std::string error;
            auto bytes = m_zip->Read(name, &error);
            ASSERT_TRUE(bytes) << error;
            auto pixmap = DecodePng(bytes->data(), bytes->size(), &error);
            ASSERT_TRUE(pixmap) << error;
            // A width such as 33 has no whole size at 144 (49.5), so the expectation uses
            // ScaleToDpi and thus the toolkit's own rounding.
            EXPECT_EQ(pixmap->width, ScaleToDpi(image.width, dpi));
            EXPECT_EQ(pixmap->height, ScaleToDpi(image.height, dpi));
            EXPECT_EQ(pixmap->hasAlpha, image.alpha);
        }
    }
}

TEST_F(SkinPackage, EveryEntryIsDeflatedUnderABareName) {
    // Three entries per image, the plain one and two denser ones, and one per layout: 3 * 32 + 3 =
    // 99. A stray extra entry breaks the total.
    EXPECT_EQ(m_zip->Entries().size(), 3 * std::size(kImages) + std::size(kLayouts));
    for (const auto& entry : m_zip->Entries()) {
        SCOPED_TRACE(entry.name);
        // 8 is the ZIP format's number for Deflate.
        EXPECT_EQ(entry.method, 8);
    }
}

TEST_F(SkinPackage, LayoutsReadWithoutErrorsUnknownAttributesOrMissingImages) {
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        auto bytes = m_zip->Read(name);
        ASSERT_TRUE(bytes);
        const LayoutResult r =
            ReadLayout({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        ASSERT_TRUE(r.layout) << r.error.Describe();
        // The streamed part is evaluated just on failure, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(r.ignored.empty()) << r.ignored.front();
        const auto missing = FindMissingImage(r.layout->root, *m_zip);
        EXPECT_FALSE(missing) << missing->Describe();
    }
}

// Visits a node before its children and compares the source rectangles of buttons and options with
// the strip rules; other kinds are merely walked through. For a hot image in a 78x26 strip of 3
// frames the source must be 26,0,52,26.
void CheckStates(const ControlNode& node, const std::map<std::string, Size>& sizes,
                 const std::map<std::string, int>& frames) {
    const bool option = node.kind == ElementKind::Option;
    // The selected flag counts for options alone, since ButtonFrame takes nothing but the state.
    const struct {
        const char* attribute;
        ButtonState state;
        bool selected;
    } kStates[] = {{"normalimage", ButtonState::Normal, false},
                   {"hotimage", ButtonState::Hot, false},
                   {"pushedimage", ButtonState::Pushed, false},
                   {"disabledimage", ButtonState::Disabled, false},
                   {"selectedimage", ButtonState::Normal, true}};
    if (node.kind == ElementKind::Button || option) {
        for (const auto& s : kStates) {
            const ImageRef* image = node.Get<ImageRef>(s.attribute);
            // An attribute that is absent or has no source rectangle cuts nothing, so there is no
            // frame to compare.
            if (!image || !image->source) continue;
            SCOPED_TRACE(testing::Message() << "line " << node.line << " " << s.attribute);
            const auto n = frames.find(image->file);
            // Fatal because n is dereferenced below. It leaves this call, so the node's remaining
            // states and children are skipped while its siblings are still visited.
            ASSERT_NE(n, frames.end()) << image->file << " is no strip";
            // An option's hot and pushed images share frame 1, whereas a button has a frame for
            // each of the two.
            const int k = option ? CheckFrame(s.state, s.selected) : ButtonFrame(s.state);
            // sizes.at can't throw here: a name found in frames was also entered in sizes.
            EXPECT_EQ(*image->source, StripFrame(sizes.at(image->file), n->second, k));
            if (option) {
                EXPECT_EQ(image->dest, kCheckFrameDest);
            }
        }
    }
    for (const ControlNode& child : node.children) CheckStates(child, sizes, frames);
}

TEST_F(SkinPackage, StateImagesCutTheStripsFrameByFrame) {
    std::map<std::string, Size> sizes;
    std::map<std::string, int> frames;
    for (const auto& image : kImages) {
        sizes[image.name] = {image.width, image.height};
        // Pictures drawn whole get a size but no frame count, which is how CheckStates tells them
        // from strips.
        if (image.frames) frames[image.name] = image.frames;
    }
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        auto bytes = m_zip->Read(name);
        ASSERT_TRUE(bytes);
        const LayoutResult r =
            ReadLayout({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        ASSERT_TRUE(r.layout);
        CheckStates(r.layout->root, sizes, frames);
    }
}

}  // namespace
}  // namespace zandor::ui
