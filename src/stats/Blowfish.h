// Blowfish-ECB as the statistics server speaks it: 16-byte key, little-endian block words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zandor {

constexpr size_t BLOWFISH_KEY_SIZE = 16;
constexpr size_t BLOWFISH_BLOCK_SIZE = 8;

using BlowfishKey = std::array<uint8_t, BLOWFISH_KEY_SIZE>;

// The key of a 16-character text setting; a literal of any other length does not build.
BlowfishKey BlowfishKeyFromText(const char (&text)[BLOWFISH_KEY_SIZE + 1]);

class Blowfish {
public:
    explicit Blowfish(const BlowfishKey& key);
    ~Blowfish();
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    void EncipherBlock(uint8_t block[BLOWFISH_BLOCK_SIZE]) const;
    void DecipherBlock(uint8_t block[BLOWFISH_BLOCK_SIZE]) const;

    // Zero-padded to whole blocks: none added to a multiple of 8, none at all for empty input.
    std::string Encipher(const uint8_t* data, size_t size) const;
    // A short tail is read as zero-padded; the plaintext ends at its first zero byte.
    std::string Decipher(const uint8_t* data, size_t size) const;

private:
    uint32_t Round(uint32_t x) const;
    void EncipherWords(uint32_t& left, uint32_t& right) const;

    uint32_t m_p[18];
    uint32_t m_s[4][256];
};

}  // namespace zandor
