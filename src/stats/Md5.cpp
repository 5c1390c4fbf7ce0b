/*
 * Computes an MD5 digest in one call and writes digests as hexadecimal. Md5 runs Compress over the
 * whole 64-byte blocks in place, then over one or two padded blocks built on the stack; the four
 * state words carry the result from block to block.
 */
#include "stats/Md5.h"

#include "stats/Bytes.h"

namespace zandor {
namespace {

// floor(|sin(i + 1)| * 2^32), RFC 1321 section 3.4.
constexpr uint32_t SINE[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

// Rotation by round and by step modulo 4: step 17 is round 1, column 1, so 9 bits.
constexpr int SHIFT[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must be 1 to 31, as a shift by 32 is undefined; the table holds 4 to 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Compress(uint32_t state[4], const uint8_t block[64]) {
    uint32_t m[16];
    // Words are read low byte first whatever the machine: 01 02 03 04 gives 0x04030201.
    for (int i = 0; i < 16; ++i) m[i] = Load32Le(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int g;
        switch (round) {
            case 0: f = (b & c) | (~b & d); g = i; break;
            // g picks the message word in another order than round 0: step 16 takes word 1, step
            // 17 word 6.
            case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
            case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
            default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        // Worked out before the variables move on, because it needs the old a and b. The sums wrap
        // modulo 2^32, which the algorithm requires.
        const uint32_t next = b + RotateLeft(a + f + SINE[i] + m[g], SHIFT[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the incoming state, which chains the blocks.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::array<uint8_t, MD5_DIGEST_SIZE> Md5(const uint8_t* data, size_t size) {
    uint32_t state[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    size_t done = 0;
    // done grows by 64 just when 64 bytes are left, so the subtraction cannot wrap.
    for (; size - done >= 64; done += 64) Compress(state, data + done);

    // The tail, the 0x80 marker and the bit length need one block, or two past 55 bytes.
    uint8_t tail[128] = {};
    const size_t rest = size - done;
    for (size_t i = 0; i < rest; ++i) tail[i] = data[done + i];
    tail[rest] = 0x80;
    // 55 + 1 + 8 is exactly 64. The array's zeros are the padding between marker and length.
    const size_t tailSize = rest < 56 ? 64 : 128;
    // Widened before the product: 0x20000000 bytes are 2^32 bits, too many for a 32-bit size_t.
    const uint64_t bits = static_cast<uint64_t>(size) * 8;
    Store32Le(tail + tailSize - 8, static_cast<uint32_t>(bits));
    Store32Le(tail + tailSize - 4, static_cast<uint32_t>(bits >> 32));
    for (size_t i = 0; i < tailSize; i += 64) Compress(state, tail + i);

    std::array<uint8_t, MD5_DIGEST_SIZE> digest;
    for (int i = 0; i < 4; ++i) Store32Le(digest.data() + 4 * i, state[i]);
    return digest;
}

std::string DigestHex(const std::array<uint8_t, MD5_DIGEST_SIZE>& digest) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (uint8_t byte : digest) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0F];
    }
    return hex;
}

}  // namespace zandor
