// MD5 digest (RFC 1321) of the plain request texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zandor {

constexpr size_t MD5_DIGEST_SIZE = 16;

std::array<uint8_t, MD5_DIGEST_SIZE> Md5(const uint8_t* data, size_t size);

// 32 lower-case hexadecimal digits, as the server compares them.
std::string DigestHex(const std::array<uint8_t, MD5_DIGEST_SIZE>& digest);

}  // namespace zandor
