/*
 * Runs DecodePng over fixed byte arrays and over PNG files built in memory, and checks size, alpha
 * flag, pixel values and refusals. Decoded pixels are compared as premultiplied 0xAARRGGBB values,
 * row by row from the top, and a refusal is a result that tests false. Palette cases are assembled
 * chunk by chunk with test::PngChunk, so their lengths and CRCs match their contents. Oversized
 * and truncated cases start as copies of kRgba2x2 with bytes overwritten at fixed offsets, so
 * those offsets hold only while that array keeps its chunk layout.
 */
#include "ui/PngDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PngFixture.h"

namespace zandor::ui {
namespace {

// Written by Pillow: 2x2 RGBA, pixels (255,0,0,255) (0,255,0,128) (0,0,255,0) (10,20,30,255).
const uint8_t kRgba2x2[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                            0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02,
                            0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
                            0x1a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                            0x9f, 0xe1, 0x3f, 0x43, 0x03, 0x03, 0x03, 0xc3, 0x7f, 0x06, 0x2e, 0x11,
                            0xb9, 0xff, 0x00, 0x37, 0x80, 0x05, 0xb8, 0x70, 0x4c, 0x3d, 0x7f, 0x00,
                            0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Written by Pillow: 1x1 RGB without alpha, (1,2,3).
const uint8_t kRgb1x1[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                           0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                           0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
                           0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x06,
                           0x00, 0x00, 0x0e, 0x00, 0x07, 0xd7, 0x6f, 0xe4, 0x78, 0x00, 0x00, 0x00,
                           0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Found by fuzzing (fuzz/regressions/png): a 2x1 paletted image whose PLTE holds one entry,
// red, while its second pixel uses index 5.
const uint8_t kPaletteIndexPastPlte[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00, 0x00, 0x00, 0x03, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0xad, 0x5e, 0x5b, 0x46, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0xf5, 0x47, 0x00, 0x00, 0x70, 0x60, 0x00, 0x00, 0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Found by fuzzing: 1x1 grey, value 0, with a tRNS colour key of 0: one transparent pixel.
const uint8_t kGreyColourKey[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x00, 0x76, 0x93, 0xcd, 0x38, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x48, 0xaf, 0xa4, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(PngDecoder, IndexPastThePaletteIsOpaqueBlackNotWhateverWasInMemory) {
    auto image = DecodePng(kPaletteIndexPastPlte, sizeof kPaletteIndexPastPlte);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->hasAlpha);
    // Index 0 finds the red entry; index 5 has no entry and must give 0xFF000000. The image has no
    // tRNS chunk, so hasAlpha stays false even for the pixel without an entry.
    const std::vector<uint32_t> want = {0xFFFF0000, 0xFF000000};
    EXPECT_EQ(image->pixels, want);
}

TEST(PngDecoder, ColourKeyCountsAsTransparency) {
    auto image = DecodePng(kGreyColourKey, sizeof kGreyColourKey);
    ASSERT_TRUE(image);
    // The file is plain grey with no alpha channel; the flag has to come from the tRNS key
    // matching the grey value 0.
    EXPECT_TRUE(image->hasAlpha);
    EXPECT_EQ(image->pixels, std::vector<uint32_t>{0x00000000});
}

// 2x1 paletted, 8 bits, indexes 0 and 1, with `middle` between IHDR and IDAT.
std::vector<uint8_t> PalettedPng(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& middle) {
    // Chunks in `middle` are written in the order given, and a type may appear twice, which lets
    // the callers build files that break the palette rules. CRCs are computed for each chunk, so a
    // checksum mismatch cannot be the cause of a refusal.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width 2 and height 1 as big-endian words, then bit depth 8 and colour type 3, which makes
    // the image data indexes into PLTE.
    test::PngChunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    for (const auto& [type, data] : middle) test::PngChunk(png, type, data);
    const uint8_t raw[] = {0, 0, 1};  // filter byte, two indexes
    // compress reads packedSize as the room available and overwrites it with the bytes written.
    // The buffer starts at the worst-case size and is cut afterwards, or the IDAT chunk would
    // carry unused bytes behind the zlib stream.
    uLongf packedSize = compressBound(sizeof raw);
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw, sizeof raw);
    packed.resize(packedSize);
    test::PngChunk(png, "IDAT", packed);
    test::PngChunk(png, "IEND", {});
    return png;
}

// The format allows one PLTE of 1 to 256 entries and no more tRNS values than entries.
TEST(PngDecoder, PaletteBreakingTheFormatIsRefused) {
    // Two entries of three bytes each, so a tRNS chunk may hold at most two values here.
    const std::vector<uint8_t> redBlue = {255, 0, 0, 0, 0, 255};
    const struct {
        const char* fault;
        std::vector<std::pair<const char*, std::vector<uint8_t>>> chunks;
    } kCases[] = {
        {"two palettes", {{"PLTE", redBlue}, {"PLTE", {0, 255, 0}}}},
        {"alpha past the palette", {{"PLTE", redBlue}, {"tRNS", {0x80, 0x80, 0x80}}}},
        {"empty palette with an alpha value", {{"PLTE", {}}, {"tRNS", {0x80}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        const auto png = PalettedPng(c.chunks);
        std::string error;
        EXPECT_FALSE(DecodePng(png.data(), png.size(), &error));
        // A refusal must also leave a message for the caller who passed an error string.
        EXPECT_FALSE(error.empty());
    }
    // The same builder with two alpha values for two entries must decode, which shows that the
    // refusals above come from the chunks and not from the way PalettedPng writes a file.
    const auto good = PalettedPng({{"PLTE", redBlue}, {"tRNS", {0x80, 0xFF}}});
    auto image = DecodePng(good.data(), good.size());
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasAlpha);
    // Red at alpha 0x80 premultiplies to 255 * 128 / 255 = 128, giving 0x80800000; blue at 0xFF is
    // unchanged.
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0x80800000, 0xFF0000FF}));
}

TEST(PngDecoder, PixelsArePremultipliedTopDown) {
    std::string error;
    auto image = DecodePng(kRgba2x2, sizeof kRgba2x2, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_TRUE(image->hasAlpha);
    // Green at alpha 128 premultiplies to round(255 * 128 / 255) = 128; alpha 0 gives black.
    const std::vector<uint32_t> want = {0xFFFF0000, 0x80008000, 0x00000000, 0xFF0A141E};
    EXPECT_EQ(image->pixels, want);
}

TEST(PngDecoder, ImageWithoutAlphaIsOpaque) {
    auto image = DecodePng(kRgb1x1, sizeof kRgb1x1);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->hasAlpha);
    // The source has three bytes per pixel, so the decoder has to supply the 0xFF alpha itself.
    EXPECT_EQ(image->pixels, std::vector<uint32_t>{0xFF010203});
}

// Overwrites four bytes in place, most significant first, so 4097 becomes 00 00 10 01. The caller
// must have four bytes at `p`; test::PutBe32 appends to a vector instead.
void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

TEST(PngDecoder, HugeOrDamagedImagesAreRefused) {
    const struct {
        const char* fault;
        uint32_t width;
        uint32_t height;
        size_t keep;  // bytes kept
    } kCases[] = {
        {"claims 4097 pixels wide", 4097, 2, sizeof kRgba2x2},
        {"claims 4096 x 4096", 4096, 4096, sizeof kRgba2x2},
        {"claims 100 megapixels", 10000, 10000, sizeof kRgba2x2},
        {"claims 100 megapixels in one row", 100000000, 1, sizeof kRgba2x2},
        {"claims 2^31 rows", 2, 0x80000000u, sizeof kRgba2x2},
        {"claims more rows than its data holds", 2, 3, sizeof kRgba2x2},
        {"cut inside the image data", 2, 2, 50},
        {"signature only", 2, 2, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        std::vector<uint8_t> png(kRgba2x2, kRgba2x2 + c.keep);
        // The two writes below touch bytes 16 to 23. The signature-only case has 8 bytes, so
        // patching it would write past the end of the vector.
        if (png.size() > 24) {
            // Eight signature bytes, four of chunk length and four of chunk type put the IHDR
            // width at offset 16 and the height at 20. The case cut at 50 bytes gets its own 2 x 2
            // written back and differs only in its length: image data starts at offset 41, so 9 of
            // its 26 bytes remain.
            PutBe32(&png[16], c.width);
            PutBe32(&png[20], c.height);
        }
        EXPECT_FALSE(DecodePng(png.data(), png.size()));
    }
    std::vector<uint8_t> bomb(kRgba2x2, kRgba2x2 + sizeof kRgba2x2);
    // The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes after the 8-byte signature, so the length
    // field of IDAT starts at 33. The decoder must refuse the claim although only a few dozen
    // bytes follow.
    PutBe32(&bomb[33], 0x7FFFFFF0);  // the image data chunk claims 2 GiB
    EXPECT_FALSE(DecodePng(bomb.data(), bomb.size()));
    // Thirteen bytes with the terminator, more than the eight of a PNG signature, so the input is
    // long enough to be compared with one.
    const uint8_t notPng[] = "GIF89a......";
    EXPECT_FALSE(DecodePng(notPng, sizeof notPng));
    // No data at all must be refused as well, without reading through the null pointer.
    EXPECT_FALSE(DecodePng(nullptr, 0));
}

}  // namespace
}  // namespace zandor::ui
