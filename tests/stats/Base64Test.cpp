/*
 * Checks the Base64 encoder and decoder against fixed vectors, then against each other. Encoding
 * goes through a small helper that turns text into bytes and a length, while decoding is called
 * directly with the largest result the caller accepts. The decoder answers with an optional, so
 * refused text and an empty result stay distinct. Tables cover padding, trailing blanks, foreign
 * characters and the size bound, and a seeded random run covers lengths 0 to 99.
 */
#include "stats/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "stats/Bytes.h"

namespace zandor {
namespace {

std::string Encode(std::string_view bytes) { return Base64Encode(AsBytes(bytes), bytes.size()); }

TEST(Base64, MatchesTheRfc4648Vectors) {
    // RFC 4648 section 10, plus Python's base64.b64encode for the two last characters.
    const struct {
        // A std::string with an explicit length, because a plain literal would end at the first
        // zero byte of the last row.
        std::string bytes;
        const char* text;
    } kCases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"}, {std::string("\xfb\xf0", 2), "+/A="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text, 100), c.bytes);
    }
}

TEST(Base64, DecodeRejectsWhatNoEncoderWrites) {
    const struct {
        std::string text;
        std::optional<std::string> want;
    } kCases[] = {
        {"Zm9v\r\n", "foo"},  // a reply body may end with a line break
        {"Zm9v \t", "foo"},
        {"Zg", "f"},          // padding left out
        {"Zm8", "fo"},
        {"Zh==", "f"},        // stray low bits are ignored
        {"Zm 9v", std::nullopt},
        {"\r\nZm9v", std::nullopt},
        {"Zm9v!", std::nullopt},
        {"Zm-v", std::nullopt},  // URL-safe alphabet
        {std::string("Zm\0v", 4), std::nullopt},
        {"Zm9\xc3\xa9", std::nullopt},
        {"Z", std::nullopt},
        {"Zm9vY", std::nullopt},
        {"Zg=", std::nullopt},
        {"Zm9=v", std::nullopt},
        {"Zm=v", std::nullopt},
        {"Z===", std::nullopt},
        {"=", std::nullopt},
        {"====", std::nullopt},
        {"Zm9v====", std::nullopt},
        {"Zg==Zg==", std::nullopt},
    };
    // The first five rows are accepted in spite of the test's name. In "Zh==" the two letters
    // carry 12 bits, of which 8 make the "f" and the last 4 are dropped, so it decodes like
    // "Zg==".
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Decode(c.text, 100), c.want);
    }
}

TEST(Base64, DecodeNeverExceedsItsBound) {
    const struct {
        size_t textSize;
        size_t maxSize;
        bool fits;
    } kCases[] = {
        {128, 96, true}, {132, 96, false}, {130, 96, false}, {4, 3, true}, {4, 2, false}, {0, 0, true},
        {1 << 20, 96, false},
    };
    // The bound applies to decoded bytes: 128 characters give exactly 96, while 130 give 97 and
    // are refused. Too long a result yields nullopt, not a shortened text.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.textSize);
        const std::optional<std::string> bytes = Base64Decode(std::string(c.textSize, 'A'), c.maxSize);
        ASSERT_EQ(bytes.has_value(), c.fits);
        if (bytes) {
            // 'A' stands for six zero bits, so the result is all zeros. The accepted sizes are
            // multiples of 4, which makes the division exact.
            EXPECT_EQ(*bytes, std::string(c.textSize / 4 * 3, '\0'));
        }
    }
}

TEST(Base64, RoundTripsEveryLengthWithoutLineBreaks) {
    // A fixed seed, so that a failure comes back with the same bytes on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t length = 0; length < 100; ++length) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (auto& b : bytes) b = static_cast<char>(byte(random));
        const std::string text = Encode(bytes);
        // Each started group of three bytes gives four characters: 1 byte gives 4, 3 give 4 and 4
        // give 8. The longest text has 132, beyond the 76 at which MIME encoders break lines.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        // The bound is exactly the true length, so this also shows that a result of just that size
        // is accepted.
        EXPECT_EQ(Base64Decode(text, length), bytes);
    }
}

}  // namespace
}  // namespace zandor
