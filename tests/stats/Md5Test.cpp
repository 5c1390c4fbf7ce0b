/*
 * Compares MD5 digests, written as lower-case hex, with published values and with values from
 * another implementation. The cases cover the standard's own texts, lengths around the 64-byte
 * block, and bytes outside ASCII.
 */
#include "stats/Md5.h"

#include <gtest/gtest.h>

#include <string>

#include "stats/Bytes.h"

namespace zandor {
namespace {

// The length comes from the view, so zero bytes inside the input are hashed like others.
std::string Md5Hex(std::string_view bytes) { return DigestHex(Md5(AsBytes(bytes), bytes.size())); }

TEST(Md5, MatchesTheRfc1321TestSuite) {
    // RFC 1321, appendix A.5.
    const struct {
        const char* text;
        const char* digest;
    } kCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Md5Hex(c.text), c.digest);
    }
}

// Padding adds one marker byte and eight length bytes. 55 bytes therefore fill one block exactly
// (55 + 1 + 8 = 64), while 56 need a second one. At 64 the data fills its block and the padding
// takes a whole block of its own.
TEST(Md5, PadsCorrectlyAroundBlockBoundaries) {
    // hashlib.md5(b"a" * n) (gen_vectors.py); at 56 the length spills into a second padding block.
    const struct {
        size_t length;
        const char* digest;
    } kCases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
        {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest);
    }
}

// The explicit count of 3 matters: built from the literal alone, the string would end at its
// leading zero byte and be empty.
TEST(Md5, HashesZeroAndHighBytes) {
    // hashlib.md5(bytes([0, 255, 128])).
    EXPECT_EQ(Md5Hex(std::string("\x00\xff\x80", 3)), "4fd64cb80c3f86e1e9d0f559af8b370f");
}

}  // namespace
}  // namespace zandor
