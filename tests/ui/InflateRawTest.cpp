/*
 * Feeds raw deflate streams, some made by zlib and some written by hand, to the decoder and checks
 * that it accepts a stream only when it is complete and yields exactly the claimed number of
 * bytes. The tests go through one helper that turns the decoder's yes or no into an optional
 * string, so a refusal can never compare equal to some expected text. The first test varies the
 * block kind, the claimed size and the cut point; the second spoils single fields of tiny streams.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "ZipFixture.h"
#include "ui/StbImage.h"

namespace zandor::ui {
namespace {

using test::RawDeflate;

// `size` is the output length the caller claims, and the buffer is made exactly that large. On
// refusal the partly filled buffer is dropped, so callers see either the whole content or nothing.
std::optional<std::string> Inflate(const std::string& stream, size_t size) {
    std::vector<uint8_t> out(size);
    if (!stb::InflateRaw(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(),
                         out.data(), out.size()))
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

// The markup repeats from line to line, which gives zlib matches to encode, while the numbers
// vary: i = 1 gives btn919 and i = 2 gives btn838.
std::string SkinLikeText() {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "<Button name=\"btn" + std::to_string(i * 7919 % 1000) + "\" pos=\"" +
                std::to_string(i * 13) + ",4,90,30\" normalimage=\"btn.png\"/>\n";
    return text;
}

// Streams from zlib in each of its block kinds. A stream ends with its final block, so every
// cut is refused; bytes after it are not the stream's and are ignored, as zlib ignores them.
TEST(InflateRaw, EveryKindOfBlockFromZlibAndItsEnd) {
    const std::string text = SkinLikeText();
    const struct {
        const char* kind;
        std::string content;
        int level, strategy;
    } kCases[] = {
        {"stored blocks", text, 0, Z_DEFAULT_STRATEGY},
        {"fixed codes", text, 9, Z_FIXED},
        {"dynamic codes", text, 9, Z_DEFAULT_STRATEGY},
        {"codes only, no matches", text, 9, Z_HUFFMAN_ONLY},
        {"runs", std::string(5000, 'x') + "y", 9, Z_RLE},
        {"one byte, fixed codes", "h", 9, Z_FIXED},
        {"nothing", "", 9, Z_DEFAULT_STRATEGY},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        const std::string stream = RawDeflate(c.content, c.level, c.strategy);
        const size_t n = c.content.size();
        EXPECT_EQ(Inflate(stream, n), c.content);
        EXPECT_EQ(Inflate(stream + "PK\1\2 after the stream", n), c.content);
        EXPECT_FALSE(Inflate(stream, n + 1)) << "yields fewer bytes than claimed";
        // For the empty content n - 1 would wrap round to the largest size_t, so that case is left
        // out.
        if (n > 0) EXPECT_FALSE(Inflate(stream, n - 1)) << "yields more bytes than claimed";
        // The loop starts with no input at all and stops one byte short of the whole stream, which
        // was accepted above.
        for (size_t cut = 0; cut < stream.size(); ++cut) {
            if (Inflate(stream.substr(0, cut), n)) ADD_FAILURE() << "cut at " << cut;
        }
    }
}

TEST(InflateRaw, MalformedStreamsAreRefused) {
    // The lengths are passed explicitly because the streams hold zero bytes, at which a plain C
    // string would end. In the first byte the lowest bit marks the final block and the next two
    // give its type: 0x07 is final with the reserved type 3, 0x01 is final and stored. A stored
    // block then carries its length and the complement, low byte first, so 5 is 05 00 FA FF.
    const struct {
        const char* fault;
        std::string stream;
        size_t size;
    } kCases[] = {
        {"reserved block type", std::string("\x07\0\0\0", 4), 0},
        {"no final block", std::string("\x00\x00\x00\xFF\xFF", 5), 0},
        {"stored length and its complement disagree", std::string("\x01\x05\x00\x00\x00hello", 10),
         5},
        {"stored block longer than the data", std::string("\x01\x06\x00\xF9\xFFhello", 10), 6},
        {"empty input", "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        EXPECT_FALSE(Inflate(c.stream, c.size));
    }
    // The same stored block with its lengths right, for contrast.
    EXPECT_EQ(Inflate(std::string("\x01\x05\x00\xFA\xFFhello", 10), 5), "hello");
}

}  // namespace
}  // namespace zandor::ui
