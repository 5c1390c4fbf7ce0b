// DecodeKeyReply on a plaintext enciphered under the default key, as a hostile server that
// knows the key would send it: this reaches the JSON reader with any text at all.
#include "KeyReplyCommon.h"
#include "stats/Base64.h"
#include "stats/Bytes.h"

using namespace zandor;

namespace {

std::string Reply(std::string_view plain) {
    const std::string ciphertext = Blowfish(fuzz::DefaultKey()).Encipher(AsBytes(plain), plain.size());
    return Base64Encode(AsBytes(ciphertext), ciphertext.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view plain = fuzz::AsText(data, size);
    const std::optional<std::string> key = fuzz::DecodeOrFail(Reply(plain));

    const size_t blocks = (plain.size() + BLOWFISH_BLOCK_SIZE - 1) / BLOWFISH_BLOCK_SIZE;
    if (blocks * BLOWFISH_BLOCK_SIZE > KEY_REPLY_MAX_CIPHERTEXT) {
        FUZZ_CHECK(!key);
        return 0;
    }
    // The reader sees the plaintext up to its first zero byte, the rest is padding.
    const std::string_view seen = plain.substr(0, plain.find('\0'));
    if (seen.size() != plain.size()) FUZZ_CHECK(fuzz::DecodeOrFail(Reply(seen)) == key);
    if (key) fuzz::CheckKey(*key, seen);
    return 0;
}
