// The request builders as round trips: what BuildEnvelope enciphers deciphers to the text up to
// its first zero byte, its digest is that of the whole text in both data forms, and no builder
// returns more than a field holds. With OpenSSL, Blowfish and MD5 are also checked against it.
//
// Input: a flags byte (bit 7: a 16-byte key follows, else the default key; the rest picks the
// type), then fields split by 0x1F: text, base URL, verify, soft, two install times, mac, disk id.
#include <algorithm>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "stats/Base64.h"
#include "stats/Bytes.h"
#include "stats/Envelope.h"
#include "stats/Md5.h"

#ifdef ZANDOR_FUZZ_OPENSSL
#define OPENSSL_SUPPRESS_DEPRECATED  // BF_ecb_encrypt is the one way to Blowfish without a provider
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#endif

namespace {

using namespace zandor;

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

int HexValue(char c, bool upper) {
    if (c >= '0' && c <= '9') return c - '0';
    const char a = upper ? 'A' : 'a';
    return c >= a && c <= a + 5 ? c - a + 10 : -1;
}

bool IsHexDigit(char c, bool upper) { return HexValue(c, upper) >= 0; }

// Undoes "%XX"; nothing when a byte that should have been escaped was not.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) {
            out += c;
        } else if (c == '%' && at + 2 < text.size() && IsHexDigit(text[at + 1], true) &&
                   IsHexDigit(text[at + 2], true)) {
            out += static_cast<char>(HexValue(text[at + 1], true) << 4 | HexValue(text[at + 2], true));
            at += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

#ifdef ZANDOR_FUZZ_OPENSSL
// OpenSSL reads a block's two words big-endian, the server little-endian.
void ReverseWords(uint8_t* block) {
    std::reverse(block, block + 4);
    std::reverse(block + 4, block + 8);
}

std::string OpenSslEncipher(const BlowfishKey& key, std::string_view text) {
    BF_KEY schedule;
    BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
    std::string out(text);
    out.resize((out.size() + 7) / 8 * 8, '\0');
    for (size_t at = 0; at < out.size(); at += 8) {
        auto* block = reinterpret_cast<uint8_t*>(&out[at]);
        ReverseWords(block);
        BF_ecb_encrypt(block, block, &schedule, BF_ENCRYPT);
        ReverseWords(block);
    }
    return out;
}

std::string OpenSslMd5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    FUZZ_CHECK(EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) == 1);
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 0x0F];
    }
    return hex;
}
#endif

// Both data forms of `text`'s envelope, checked.
std::pair<Envelope, Envelope> CheckEnvelope(std::string_view text, const BlowfishKey& key) {
    Envelope envelope = BuildEnvelope(text, key, DataForm::Base64);
    FUZZ_CHECK(envelope.md5.size() == 32);
    FUZZ_CHECK(std::all_of(envelope.md5.begin(), envelope.md5.end(), [](char c) { return IsHexDigit(c, false); }));
    FUZZ_CHECK(envelope.md5 == DigestHex(Md5(AsBytes(text), text.size())));

    const std::optional<std::string> ciphertext = Base64Decode(envelope.data, SIZE_MAX);
    FUZZ_CHECK(ciphertext);
    FUZZ_CHECK(ciphertext->size() == (text.size() + 7) / 8 * 8);
    FUZZ_CHECK(Blowfish(key).Decipher(AsBytes(*ciphertext), ciphertext->size()) == UpToZero(text));

    Envelope escaped = BuildEnvelope(text, key, DataForm::PercentEscaped);
    FUZZ_CHECK(escaped.md5 == envelope.md5);
    FUZZ_CHECK(PercentDecode(escaped.data) == envelope.data);

#ifdef ZANDOR_FUZZ_OPENSSL
    FUZZ_CHECK(*ciphertext == OpenSslEncipher(key, text));
    FUZZ_CHECK(envelope.md5 == OpenSslMd5Hex(text));
#endif
    return {std::move(envelope), std::move(escaped)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    BlowfishKey key = BlowfishKeyFromText("zandor-stats-key");
    size_t at = 1;
    if ((flags & 0x80) && size >= 1 + key.size()) {
        std::copy(data + 1, data + 1 + key.size(), key.begin());
        at += key.size();
    }
    const std::string_view rest = fuzz::AsText(data + at, size - at);

    std::vector<std::string_view> fields;
    for (size_t from = 0; fields.size() < 8;) {
        const size_t to = std::min(rest.find('\x1F', from), rest.size());
        fields.push_back(rest.substr(std::min(from, rest.size()), to - std::min(from, rest.size())));
        from = to + 1;
    }

    const std::string_view text = fields[0];
    const auto [plain, escaped] = CheckEnvelope(text, key);
    const Envelope& envelope = (flags & 1) ? escaped : plain;
    const std::string wantUrl =
        std::string(fields[1]) + "/" + PRODUCT_CODE + "/stat.php?data=" + envelope.data + "&md5=" + envelope.md5;
    const std::optional<std::string> url = BuildRequestUrl(fields[1], envelope);
    FUZZ_CHECK(url.has_value() == (wantUrl.size() < REQUEST_FIELD_SIZE));
    if (url) FUZZ_CHECK(*url == wantUrl);

    StatRequest request;
    request.type = static_cast<StatType>(1 + (flags & 0x7F) % 3);
    request.verify = fields[2];
    request.soft = fields[3];
    request.softInstallTime = fields[4];
    request.systemInstallTime = fields[5];
    request.mac = fields[6];
    request.diskId = fields[7];
    const std::string wantText =
        "action=stat&verify=" + std::string(UpToZero(fields[2])) + "&type=" +
        std::to_string(static_cast<int>(request.type)) + "&env=0&soft=" + std::string(UpToZero(fields[3])) +
        "&softinstalltime=" + std::string(UpToZero(fields[4])) + "&systeminstalltime=" +
        std::string(UpToZero(fields[5])) + "&mac=" + std::string(UpToZero(fields[6])) +
        "&diskid=" + std::string(UpToZero(fields[7])) + "&channel=0&subchannel=0";
    const std::optional<std::string> requestText = BuildStatRequestText(request);
    FUZZ_CHECK(requestText.has_value() == (wantText.size() < REQUEST_FIELD_SIZE));
    if (requestText) {
        FUZZ_CHECK(*requestText == wantText);
        // No zero byte inside, so the round trip gives back the whole text.
        FUZZ_CHECK(requestText->find('\0') == std::string::npos);
        CheckEnvelope(*requestText, key);
    }
    return 0;
}
