// Reading the statistics key out of the server's handshake reply.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "stats/Blowfish.h"

namespace zandor {

// The handshake reply carries at most 12 cipher blocks (128 Base64 characters).
constexpr size_t KEY_REPLY_MAX_CIPHERTEXT = 96;

// "\uXXXX" or "\UXXXX" with exactly four hex digits becomes that unit, zero included; all else is copied.
std::u16string ConvertReplyText(std::u16string_view body);

// "stat_key" of the reply's JSON object as asString gives it, reals as "%.16g"; nothing when it is
// empty, null, an array or object, or the reply is not such an object. Only std::bad_alloc escapes.
std::optional<std::string> DecodeKeyReply(std::string_view reply, const BlowfishKey& key);

}  // namespace zandor
