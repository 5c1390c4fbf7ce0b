/*
 * Checks that the scope guards overwrite a key and a string on both ways out of a function, and
 * that 32-bit words are loaded and stored lowest byte first.
 */
#include "stats/Bytes.h"

#include <gtest/gtest.h>

#include <array>

namespace zandor {
namespace {

using Key = std::array<uint8_t, 16>;

// Leaves by the early return or at the end, with both objects guarded.
bool UseSecrets(Key& key, std::string& plain, bool leaveEarly) {
    // Both guards stand before the early return; one declared after it would not run on that path.
    WipeOnExit<Key> wipeKey(key);
    WipeOnExit<std::string> wipePlain(plain);
    if (leaveEarly) return false;
    return key[0] == plain.size();
}

TEST(Bytes, WipeOnExitClearsKeysAndTextsOnEveryPath) {
    for (bool leaveEarly : {true, false}) {
        SCOPED_TRACE(leaveEarly);
        Key key;
        key.fill(0xA5);
        std::string plain = "stat_key=secret";
        UseSecrets(key, plain, leaveEarly);
        EXPECT_EQ(key, Key{});
        // The string keeps its 15 characters, now all zero: wiping overwrites the content and does
        // not shorten it.
        EXPECT_EQ(plain, std::string(15, '\0'));
    }
}

TEST(Bytes, WordsAreLittleEndian) {
    const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(Load32Le(bytes), 0x12345678u);
    uint8_t out[4];
    Store32Le(out, 0xA1B2C3D4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "\xD4\xC3\xB2\xA1");
}

}  // namespace
}  // namespace zandor
