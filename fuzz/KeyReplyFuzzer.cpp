// DecodeKeyReply on the reply exactly as the server sends it: Base64, then Blowfish, then JSON.
#include "KeyReplyCommon.h"
#include "stats/Base64.h"
#include "stats/Bytes.h"

using namespace zandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply = fuzz::AsText(data, size);
    const std::optional<std::string> key = fuzz::DecodeOrFail(reply);

    const std::optional<std::string> ciphertext = Base64Decode(reply, KEY_REPLY_MAX_CIPHERTEXT);
    if (!ciphertext) {
        FUZZ_CHECK(!key);
    } else {
        const std::string plain = Blowfish(fuzz::DefaultKey()).Decipher(AsBytes(*ciphertext), ciphertext->size());
        FUZZ_CHECK(plain.find('\0') == std::string::npos);
        if (key) fuzz::CheckKey(*key, plain);
    }

    // A server may end its body with a line break.
    FUZZ_CHECK(fuzz::DecodeOrFail(std::string(reply) + "\r\n") == key);
    return 0;
}
