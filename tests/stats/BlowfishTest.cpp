/*
 * Checks the cipher first on single blocks and then on whole texts. The block calls work in place
 * on a buffer of fixed size, while the text calls return strings and handle padding and cut input.
 * Deciphered text ends at its first zero byte, which removes the padding but also means that only
 * texts without zero bytes survive a round trip. The helpers take string views, so ciphertext with
 * zero bytes in it is passed on whole.
 */
#include "stats/Blowfish.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "stats/Bytes.h"

namespace zandor {
namespace {

// Vectors: `openssl enc -bf-ecb -nopad -K <hex> -provider legacy -provider default` with each
// 4-byte word byte-reversed before and after (gen_vectors.py); rows 1-2 are also the published ones.
const char TEST_KEY[] = "k3y-for-tests-16";

// Copies as many bytes as the key holds and does not stop at a zero, so the all-zero key works.
// The argument must be at least that long.
BlowfishKey KeyOf(const char* bytes) {
    BlowfishKey key;
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(bytes[i]);
    return key;
}

std::string Encipher(const Blowfish& cipher, std::string_view plain) {
    return cipher.Encipher(AsBytes(plain), plain.size());
}

std::string Decipher(const Blowfish& cipher, std::string_view ciphertext) {
    return cipher.Decipher(AsBytes(ciphertext), ciphertext.size());
}

TEST(Blowfish, BlocksMatchOpenSslWithLittleEndianWords) {
    const struct {
        // Plain pointers are enough here although some rows contain zero bytes, because the code
        // below copies and compares fixed counts and never looks for an end.
        const char* key;
        const char* plain;
        const char* cipher;
    } kCases[] = {
        {"\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
         "\x00\x00\x00\x00\x00\x00\x00\x00", "\x45\x97\xf9\x4e\x78\xdd\x98\x61"},
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
         "\xff\xff\xff\xff\xff\xff\xff\xff", "\xd5\x6f\x86\x51\x8a\xcb\x5e\xb8"},
        {"\x01\x23\x45\x67\x89\xab\xcd\xef\xf0\xe1\xd2\xc3\xb4\xa5\x96\x87",
         "\xfe\xdc\xba\x98\x76\x54\x32\x10", "\x2d\x5a\xfd\xf8\x0e\x3f\xb3\x3b"},
        {TEST_KEY, "Zandor!!", "\x30\x36\xe7\x3d\xd1\xd4\xb2\x08"},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        const Blowfish cipher(KeyOf(kCases[i].key));
        uint8_t block[BLOWFISH_BLOCK_SIZE];
        // Copied into a local array, since the cipher overwrites the block it is given.
        for (size_t k = 0; k < sizeof block; ++k) block[k] = static_cast<uint8_t>(kCases[i].plain[k]);
        cipher.EncipherBlock(block);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), sizeof block), std::string(kCases[i].cipher, 8));
        // Works on the ciphertext left in the buffer by the call above, so a wrong encipher step
        // shows up in this check as well.
        cipher.DecipherBlock(block);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), sizeof block), std::string(kCases[i].plain, 8));
    }
}

TEST(Blowfish, PadsWithZerosOnlyUpToWholeBlocks) {
    // Same OpenSSL source; 13 bytes gain three zeros, 8 bytes gain no block, empty stays empty.
    const struct {
        std::string plain;
        std::string cipher;
    } kCases[] = {
        {"", ""},
        {"action=getkey", std::string("\xde\x07\x3c\x0b\xdf\x25\xdc\x1c\xf8\xc0\x1d\xd2\x64\xda\xb7\x3e", 16)},
        {"12345678", std::string("\xac\x48\xd4\x32\x40\xcb\xab\x81", 8)},
        {"abcdefghijklmnopq", std::string("\x32\x09\xf8\x58\xbd\x81\x06\xc7\x29\xa8\x0c\x0d\x62\xed\x9c\x71"
                                          "\x20\xd8\xaa\x4a\x7f\xe9\x5b\x23", 24)},
    };
    // Row by row the sizes go from 0 to 0, 13 to 16, 8 to 8 and 17 to 24.
    const Blowfish cipher(BlowfishKeyFromText(TEST_KEY));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Encipher(cipher, c.plain), c.cipher);
        // The padding is not counted or marked anywhere. It disappears because deciphering ends
        // the text at the first zero.
        EXPECT_EQ(Decipher(cipher, c.cipher), c.plain);
    }
}

TEST(Blowfish, DecipherStopsAtTheFirstZeroByte) {
    const Blowfish cipher(BlowfishKeyFromText(TEST_KEY));
    // The 14 bytes are enciphered whole, including what follows the zero; only deciphering drops
    // the rest.
    EXPECT_EQ(Decipher(cipher, Encipher(cipher, std::string("key\0junk after", 14))), "key");
}

TEST(Blowfish, DecipherReadsAShortTailAsZeroPadded) {
    const Blowfish cipher(BlowfishKeyFromText(TEST_KEY));
    const std::string ciphertext = Encipher(cipher, "abcdefghijkl");
    // The 12 letters give 16 bytes of ciphertext, and the cut leaves one whole block and 5 bytes
    // of the second.
    const std::string cut = ciphertext.substr(0, 13);
    // Compares two results with each other and not with the letters, because a changed ciphertext
    // block no longer deciphers to its own plain text.
    EXPECT_EQ(Decipher(cipher, cut), Decipher(cipher, cut + std::string(3, '\0')));
}

TEST(Blowfish, RoundTripsTextsOfEveryLength) {
    std::mt19937 random(20240501);
    // Starts at 1 because a zero byte in the text would end it early and break the round trip.
    std::uniform_int_distribution<int> byte(1, 255);
    BlowfishKey key;
    for (auto& k : key) k = static_cast<uint8_t>(byte(random));
    const Blowfish cipher(key);
    for (size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        std::string plain(length, '\0');
        for (auto& c : plain) c = static_cast<char>(byte(random));
        const std::string ciphertext = Encipher(cipher, plain);
        // Rounds up to whole blocks: 0 stays 0, 1 to 8 give 8, and 9 gives 16.
        EXPECT_EQ(ciphertext.size(), (length + 7) / 8 * 8);
        EXPECT_EQ(Decipher(cipher, ciphertext), plain);
    }
}

}  // namespace
}  // namespace zandor
