// What both key reply targets check about a key that DecodeKeyReply returned.
#pragma once

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "stats/KeyReply.h"

namespace zandor::fuzz {

// The key every build has unless its settings name another; it is inside every shipped DLL,
// so a hostile server can encipher whatever it likes under it.
inline const BlowfishKey& DefaultKey() {
    static const BlowfishKey key = BlowfishKeyFromText("zandor-stats-key");
    return key;
}

inline std::optional<std::string> DecodeOrFail(std::string_view reply) {
    try {
        return DecodeKeyReply(reply, DefaultKey());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        FUZZ_CHECK(!"DecodeKeyReply let an exception other than std::bad_alloc escape");
    }
    return std::nullopt;
}

// Numbers and booleans are written anew ("%.16g", "true"), so they need not appear as sent.
inline bool MayBeRewritten(std::string_view key) {
    return key.find_first_not_of("0123456789+-.eE") == std::string_view::npos || key == "true" ||
           key == "false" || key == "inf" || key == "-inf";
}

// `plain` is the text the JSON reader saw.
inline void CheckKey(const std::string& key, std::string_view plain) {
    FUZZ_CHECK(!key.empty());
    // '{"stat_key":' takes 12 bytes, and "%.16g" adds at most 12 to a number (1e15).
    FUZZ_CHECK(key.size() <= plain.size());
    FUZZ_CHECK(plain.size() <= KEY_REPLY_MAX_CIPHERTEXT);
    // Without escapes a string value is copied byte for byte.
    if (plain.find('\\') == std::string_view::npos && !MayBeRewritten(key))
        FUZZ_CHECK(plain.find(key) != std::string_view::npos);
}

}  // namespace zandor::fuzz
