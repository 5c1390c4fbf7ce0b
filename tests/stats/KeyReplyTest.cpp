/*
 * Checks the path from an encrypted reply text to a statistics key: first the unescaping step by
 * itself, then whole replies through DecodeKeyReply. The fixed replies come from an outside cipher
 * tool, so a mistake shared by the writing and reading halves of this code would still show. Later
 * tests build their replies with BuildEnvelope, which lets them vary the JSON freely. A reply
 * without a usable key is expected to give std::nullopt, whatever the reason.
 */
#include "stats/KeyReply.h"

#include <gtest/gtest.h>

#include "frame/Text.h"
#include "stats/Envelope.h"

namespace zandor {
namespace {

// The fixed Base64 replies below were encrypted under this key, so changing its text means
// generating them all again.
const BlowfishKey TEST_KEY = BlowfishKeyFromText("k3y-for-tests-16");

TEST(KeyReply, ConversionTakesOnlyFourHexDigitEscapes) {
    const struct {
        std::u16string body;
        std::u16string want;
    } kCases[] = {
        {u"\\u0041\\U00e9\\u4E2D", u"A\u00e9\u4e2d"},
        {u"\\u00411", u"A1"},
        {u"\\\\u0041", u"\\A"},
        {u"\\u12", u"\\u12"},
        {u"\\u12G4", u"\\u12G4"},
        {u"\\x0041 \\n", u"\\x0041 \\n"},
        {u"ab\\", u"ab\\"},
        {u"\\u", u"\\u"},
        {u"\\u0000", std::u16string(1, u'\0')},
        {u"EnAr1LVgN8hJlNYl", u"EnAr1LVgN8hJlNYl"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.body));
        EXPECT_EQ(ConvertReplyText(c.body), c.want);
    }
}

// Strings, numbers and booleans become the key's text. An empty string, null, an array or an
// object gives no key, and neither does a missing member, a top level that is not an object, or
// JSON that is cut short.
TEST(KeyReply, DecodesTheStatKeyMemberLikeTheJsonReader) {
    // `openssl enc -bf-ecb` over the zero-padded JSON, words byte-reversed, base64.b64encode (gen_vectors.py).
    const struct {
        const char* json;
        const char* reply;
        // The result does not tell a missing member from an unusable one: both are nullopt.
        std::optional<std::string> key;
    } kCases[] = {
        {R"({"stat_key":"abc123"})", "EnAr1LVgN8hJlNYlwx8WfGOd3fFE6mGn", "abc123"},
        {R"({"stat_key":12345})", "EnAr1LVgN8iNEmHDPCLClVXVlii7VHjb", "12345"},
        {R"({"stat_key":-7})", "EnAr1LVgN8huKdr++S4CDw==", "-7"},
        {R"({"stat_key":18446744073709551615})", "EnAr1LVgN8g3luu/l26gkUnikQSYDJVkI+2Hp6cHL5jar7Y5DPBYVg==",
         "18446744073709551615"},
        {R"({"stat_key":0.1})", "EnAr1LVgN8jKEe+UPqnS6A==", "0.1"},  // "%.16g", Python's '%.16g' % 0.1
        {R"({"stat_key":1e21})", "EnAr1LVgN8hfJXdUskT/HdqvtjkM8FhW", "1e+21"},
        {R"({"stat_key":true})", "EnAr1LVgN8ioUcFESW7Qp9qvtjkM8FhW", "true"},
        {R"({"stat_key":false})", "EnAr1LVgN8gc2sMzFNe5NctMByPfFMpV", "false"},
        {R"(/*c*/ {"stat_key":"k"})", "R83J1C+K+C3wMbse3A4nNE4jL6N9e1gF", "k"},
        {R"({"stat_key":""})", "EnAr1LVgN8hEj5rElx+tyw==", std::nullopt},
        {R"({"stat_key":null})", "EnAr1LVgN8hxTfo1C/QqltqvtjkM8FhW", std::nullopt},
        {R"({"stat_key":[1]})", "EnAr1LVgN8hr/QA7Ybto+w==", std::nullopt},
        {R"({"stat_key":{"a":1}})", "EnAr1LVgN8gzjJX62YhW/I/8amEnP+BE", std::nullopt},
        {R"({"other":"x"})", "RP8oWeyYoTQKNvCKQtoCNQ==", std::nullopt},
        {R"(["stat_key"])", "82TEol3UIUadWza1hLcCiw==", std::nullopt},
        {R"("stat_key")", "NpyiNuf9pYRrB6ffc3UMYA==", std::nullopt},
        {R"({"stat_key":"k")", "EnAr1LVgN8iMrMirrPQ9zg==", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(DecodeKeyReply(c.reply, TEST_KEY), c.key);
    }
}

// The JSON around the key takes 15 bytes, so 81 "x" make 96 bytes, exactly 12 Blowfish blocks. One
// more "x" makes 97, which zero padding raises to 104, and the reply is refused although its JSON
// is valid.
TEST(KeyReply, TakesAtMost96CiphertextBytes) {
    // JSON of 96 and of 97 bytes (a key of 81 and of 82 "x"), same source as above.
    const std::string reply96 =
        "EnAr1LVgN8gzVA97h7dASc4ROO52FNPvzhE47nYU0+/OETjudhTT784ROO52FNPvzhE47nYU0+/OETjudhTT784ROO52FNPvzhE47nYU"
        "0+/OETjudhTT73lJdy800DlP";
    const std::string reply104 =
        "EnAr1LVgN8gzVA97h7dASc4ROO52FNPvzhE47nYU0+/OETjudhTT784ROO52FNPvzhE47nYU0+/OETjudhTT784ROO52FNPvzhE47nYU"
        "0+/OETjudhTT7yfehcHwkMcR2q+2OQzwWFY=";
    EXPECT_EQ(DecodeKeyReply(reply96, TEST_KEY), std::string(81, 'x'));
    EXPECT_EQ(DecodeKeyReply(reply104, TEST_KEY), std::nullopt);
}

// The cut reply has 31 characters, one short of whole Base64 groups. The long page is valid
// Base64, but stands for 3072 bytes, far past the 96 allowed.
TEST(KeyReply, RejectsRepliesThatAreNotOursWithoutThrowing) {
    const struct {
        const char* name;
        std::string reply;
    } kCases[] = {
        {"empty", ""},
        {"not Base64", "<html>404 Not Found</html>"},
        {"plain JSON", R"({"stat_key":"abc123"})"},
        {"cut Base64", "EnAr1LVgN8hJlNYlwx8WfGOd3fFE6mG"},
        {"long page", std::string(4096, 'A')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeKeyReply(c.reply, TEST_KEY), std::nullopt);
    }
    // Encoding and length are right here, so the refusal has to come from the text that the wrong
    // key produces.
    EXPECT_EQ(DecodeKeyReply("EnAr1LVgN8hJlNYlwx8WfGOd3fFE6mGn", BlowfishKeyFromText("another-key-16ch")),
              std::nullopt);
}

TEST(KeyReply, ReadsRealNumbersAsTheStreamExtractionDoes) {
    // Captured from `std::istringstream(text) >> d` of libstdc++ (Linux and mingw under Wine),
    // which the JSON reader's number parsing follows: overflow fails, underflow does not.
    const struct {
        const char* number;
        std::optional<std::string> key;
    } kCases[] = {
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", "0"},
        {"4.9e-324", "4.940656458412465e-324"},
        {"1.5E+3", "1500"},
        {"-0.0", "-0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.number);
        // The number goes in without quotes, so the JSON reader has to parse it as a number and
        // format it again: "1.5E+3" comes back as "1500".
        const std::string json = std::string(R"({"stat_key":)") + c.number + "}";
        const Envelope envelope = BuildEnvelope(json, TEST_KEY, DataForm::Base64);
        EXPECT_EQ(DecodeKeyReply(envelope.data, TEST_KEY), c.key);
    }
}

// Line ends are accepted in two places: after the JSON inside the cipher text, and after the
// Base64 text. The bracket cases stay within 96 bytes, so it is the JSON reader that meets the
// deep nesting, once unclosed and once balanced.
TEST(KeyReply, ReadsWhatTheEnvelopeWrites) {
    const struct {
        std::string json;
        std::optional<std::string> key;
    } kCases[] = {
        {R"({"a":[1,2],"stat_key":"s-1"})" "\r\n", "s-1"},
        {std::string(90, '['), std::nullopt},
        {std::string(45, '[') + std::string(45, ']'), std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        const Envelope envelope = BuildEnvelope(c.json, TEST_KEY, DataForm::Base64);
        EXPECT_EQ(DecodeKeyReply(envelope.data + "\r\n", TEST_KEY), c.key);
    }
}

}  // namespace
}  // namespace zandor
