/*
 * Gets the statistics key out of a handshake reply in two steps that the caller chains.
 * ConvertReplyText resolves the escapes in the UTF-16 body; DecodeKeyReply takes the result as
 * bytes, undoes Base64 and Blowfish, parses the plain text as JSON and returns one member as text.
 */
#include "stats/KeyReply.h"

#include <json/json.h>

#include <cstdio>

#include "stats/Base64.h"
#include "stats/Bytes.h"

namespace zandor {
namespace {

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Four hex digits at body[at..at+3], or -1.
int32_t EscapedUnit(std::u16string_view body, size_t at) {
    // The subtraction cannot wrap: the caller has checked that i + 1 is inside the body, so i + 2
    // is at most its size.
    if (body.size() - at < 4) return -1;
    int32_t unit = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int digit = HexValue(body[at + i]);
        if (digit < 0) return -1;
        // For "0041" the unit goes 0, 0, 4, 0x41.
        unit = unit << 4 | digit;
    }
    return unit;
}

// The text that the JSON library's asString would give, without its exceptions; reals as "%.16g".
std::optional<std::string> MemberText(const Json::Value& member) {
    switch (member.type()) {
        case Json::stringValue: return member.asString();
        case Json::intValue: return std::to_string(member.asLargestInt());
        case Json::uintValue: return std::to_string(member.asLargestUInt());
        case Json::realValue: {
            char text[32];
            std::snprintf(text, sizeof text, "%.16g", member.asDouble());
            return std::string(text);
        }
        case Json::booleanValue: return std::string(member.asBool() ? "true" : "false");
        default: return std::nullopt;  // null, array, object
    }
}

}  // namespace

std::u16string ConvertReplyText(std::u16string_view body) {
    std::u16string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == u'\\' && i + 1 < body.size() && (body[i + 1] == u'u' || body[i + 1] == u'U')) {
            const int32_t unit = EscapedUnit(body, i + 2);
            if (unit >= 0) {
                out += static_cast<char16_t>(unit);
                i += 5;
                continue;
            }
        }
        out += body[i];
    }
    return out;
}

std::optional<std::string> DecodeKeyReply(std::string_view reply, const BlowfishKey& key) {
    const std::optional<std::string> ciphertext = Base64Decode(reply, KEY_REPLY_MAX_CIPHERTEXT);
    if (!ciphertext) return std::nullopt;
    std::string plain = Blowfish(key).Decipher(AsBytes(*ciphertext), ciphertext->size());
    WipeOnExit<std::string> wipePlain(plain);
    try {
        Json::Reader reader;
        Json::Value root;
        // The parser gets a pointer range, so a zero byte does not end the text early; the last
        // argument drops comments.
        if (!reader.parse(plain.data(), plain.data() + plain.size(), root, false)) return std::nullopt;
        if (!root.isObject()) return std::nullopt;
        constexpr std::string_view NAME = "stat_key";
        // find gives null for an absent member, where operator[] would insert one.
        const Json::Value* member = root.find(NAME.data(), NAME.data() + NAME.size());
        if (!member) return std::nullopt;
        std::optional<std::string> text = MemberText(*member);
        if (!text || text->empty()) return std::nullopt;
        return text;
    } catch (const Json::Exception&) {
        // Its nesting limit makes the reader throw; out-of-memory still reaches the caller.
        return std::nullopt;
    }
}

}  // namespace zandor
