// The enciphered, digested form in which request texts travel to the statistics server.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ProductProfile.h"
#include "stats/Blowfish.h"

namespace zandor {

// First path segment of every request URL.
constexpr char PRODUCT_CODE[] = ZANDOR_PROFILE_STATS_PRODUCT_CODE;
constexpr char HANDSHAKE_TEXT[] = "action=getkey";
// Request texts and URLs are bounded to a field of this many bytes: at most 1023 of text.
constexpr size_t REQUEST_FIELD_SIZE = 1024;

enum class DataForm { Base64, PercentEscaped };

struct Envelope {
    std::string md5;   // digest of the plain text, 32 lower-case hexadecimal digits
    std::string data;  // Base64 of the Blowfish-ECB ciphertext, escaped for the URL if asked
};

// `text` is in the ANSI code page, without a terminating zero.
Envelope BuildEnvelope(std::string_view text, const BlowfishKey& key, DataForm form);

// Nothing past 1023 bytes: a cut URL would carry a broken ciphertext or no digest.
std::optional<std::string> BuildRequestUrl(std::string_view baseUrl, const Envelope& envelope);

enum class StatType { Install = 1, Update = 2, Uninstall = 3 };

// Values in the ANSI code page; they go in unescaped, as the server parses them.
struct StatRequest {
    std::string verify;
    StatType type = StatType::Install;
    std::string soft;
    std::string softInstallTime;
    std::string systemInstallTime;
    std::string mac;
    std::string diskId;
};

// Nothing past 1023 bytes. A value ends at a zero byte, which the server would read as padding.
std::optional<std::string> BuildStatRequestText(const StatRequest& request);

}  // namespace zandor
