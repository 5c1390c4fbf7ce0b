/*
 * Checks how a request is put together, from its field values to the finished URL.
 * BuildStatRequestText joins the values into one text, BuildEnvelope turns a text into a digest
 * and enciphered Base64 data, and BuildRequestUrl places both behind a base address. The text and
 * URL builders return an optional and give nothing when the result would exceed 1023 characters.
 * The tests call each step on its own with literal expectations, so a failure points at one step.
 */
#include "stats/Envelope.h"

#include <gtest/gtest.h>

#include <cstring>

#include "stats/Base64.h"

namespace zandor {
namespace {

const BlowfishKey TEST_KEY = BlowfishKeyFromText("k3y-for-tests-16");

TEST(Envelope, MatchesOpenSslAndHashlib) {
    // hashlib.md5; `openssl enc -bf-ecb` with words byte-reversed, base64.b64encode and
    // urllib.parse.quote(data, safe="") (gen_vectors.py).
    const struct {
        const char* text;
        const char* md5;
        const char* data;
        const char* escaped;
    } kCases[] = {
        {"action=getkey", "b77cc7832eb3573fa34248506acd5a94", "3gc8C98l3Bz4wB3SZNq3Pg==",
         "3gc8C98l3Bz4wB3SZNq3Pg%3D%3D"},
        {"action=stat&verify=K&type=1&env=0&soft=a&b=c&softinstalltime=20240102030405"
         "&systeminstalltime=20200101080000&mac=00-11-22-AA-BB-CC&diskid=WD-123&channel=0&subchannel=0",
         "9295558d9662f0eb2eed06e091ee3223",
         "gysw0kJcAB+JzuGAss5VG1spn+/zS6+CZDXITMYBAydV51g56ZhGdXtkUhXQmb5acQzBy8m0K6P+FRIf4fR3hzS9tisSgcpRy1kvm"
         "r+b33eYutsbR0ZoPpnztbf7KnR7cDSiL+ur1ti47MYR8fFkWartoGqiBqY6ww6hsZXYDslg38fGANnx/Cgo1XIjQaDvPYEYE7kKG8D"
         "2qxrpdBlTS5NDrK/XGLAv",
         "gysw0kJcAB%2BJzuGAss5VG1spn%2B%2FzS6%2BCZDXITMYBAydV51g56ZhGdXtkUhXQmb5acQzBy8m0K6P%2BFRIf4fR3hzS9tis"
         "SgcpRy1kvmr%2Bb33eYutsbR0ZoPpnztbf7KnR7cDSiL%2Bur1ti47MYR8fFkWartoGqiBqY6ww6hsZXYDslg38fGANnx%2FCgo1X"
         "IjQaDvPYEYE7kKG8D2qxrpdBlTS5NDrK%2FXGLAv"},
    };
    // Both forms carry the same ciphertext and digest. They differ only in that the second writes
    // "+", "/" and "=" as %2B, %2F and %3D.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const Envelope plain = BuildEnvelope(c.text, TEST_KEY, DataForm::Base64);
        EXPECT_EQ(plain.md5, c.md5);
        EXPECT_EQ(plain.data, c.data);
        const Envelope escaped = BuildEnvelope(c.text, TEST_KEY, DataForm::PercentEscaped);
        EXPECT_EQ(escaped.md5, c.md5);
        EXPECT_EQ(escaped.data, c.escaped);
    }
}

TEST(Envelope, TextOfWholeBlocksGetsNoPaddingBlock) {
    // Decodes the data again to see the size of the ciphertext, as Base64 adds padding of its own.
    // An extra block would make it 24 bytes instead of 16.
    const std::optional<std::string> ciphertext =
        Base64Decode(BuildEnvelope("16 bytes exactly", TEST_KEY, DataForm::Base64).data, 100);
    ASSERT_TRUE(ciphertext);
    EXPECT_EQ(ciphertext->size(), 16u);
}

TEST(Envelope, RequestUrlPutsDataThenDigestUnderTheProductCode) {
    // The struct holds the digest first and the data second, the reverse of their order in the
    // URL. The "==" arrives there unchanged, so escaping is settled earlier, by the DataForm given
    // to BuildEnvelope.
    const Envelope envelope{"b77cc7832eb3573fa34248506acd5a94", "3gc8C98l3Bz4wB3SZNq3Pg=="};
    EXPECT_EQ(BuildRequestUrl("http://stats.test", envelope),
              "http://stats.test/pic/stat.php?data=3gc8C98l3Bz4wB3SZNq3Pg==&md5=b77cc7832eb3573fa34248506acd5a94");
}

TEST(Envelope, RequestUrlOverAFieldIsRefusedNotCut) {
    // "http://stats.test" + "/pic/stat.php?data=" + data + "&md5=" + 32 digits: 73 + data bytes.
    const struct {
        size_t dataSize;
        // With 950 bytes of data the URL has 73 + 950 = 1023 characters and is accepted. One byte
        // more makes 1024, and the result is empty.
        bool fits;
    } kCases[] = {{950, true}, {951, false}, {5000, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dataSize);
        const std::optional<std::string> url =
            BuildRequestUrl("http://stats.test", Envelope{std::string(32, '0'), std::string(c.dataSize, 'A')});
        // Stops the test on a mismatch, and the size below is read only when there is a URL.
        ASSERT_EQ(url.has_value(), c.fits);
        if (url) {
            EXPECT_EQ(url->size(), 1023u);
        }
    }
}

TEST(Envelope, StatRequestTextCarriesValuesUnescapedInFieldOrder) {
    StatRequest request;
    request.verify = "k3y";
    // The "&" and "=" here and the blank in the disk id are there on purpose: they must come out
    // as they went in. Escaping belongs to the later step that makes the envelope.
    request.soft = "Zandor&x=1";
    request.softInstallTime = "20240102030405";
    request.systemInstallTime = "20200101080000";
    request.mac = "00-11-22-AA-BB-CC";
    request.diskId = "WD-WCC4N 123";
    const struct {
        StatType type;
        const char* typeText;
    } kTypes[] = {{StatType::Install, "1"}, {StatType::Update, "2"}, {StatType::Uninstall, "3"}};
    for (const auto& t : kTypes) {
        SCOPED_TRACE(t.typeText);
        // Only the type changes between rounds. The fields env, channel and subchannel are not set
        // by the test and appear as 0.
        request.type = t.type;
        EXPECT_EQ(BuildStatRequestText(request),
                  std::string("action=stat&verify=k3y&type=") + t.typeText +
                      "&env=0&soft=Zandor&x=1&softinstalltime=20240102030405&systeminstalltime=20200101080000"
                      "&mac=00-11-22-AA-BB-CC&diskid=WD-WCC4N 123&channel=0&subchannel=0");
    }
}

TEST(Envelope, StatRequestValueEndsAtAZeroByte) {
    StatRequest request;
    // The explicit length puts the zero and "cd" into the string; with a plain literal the value
    // would already end at "ab". The output must also carry on with the next field after the cut
    // value.
    request.soft = std::string("ab\0cd", 5);
    request.type = StatType::Update;
    // Fields left unset still appear with their names and empty values, so the order and number of
    // fields stay the same.
    EXPECT_EQ(BuildStatRequestText(request),
              "action=stat&verify=&type=2&env=0&soft=ab&softinstalltime=&systeminstalltime=&mac=&diskid="
              "&channel=0&subchannel=0");
}

TEST(Envelope, StatRequestTextOverAFieldIsRefusedNotCut) {
    // The text of a request with no values set. It contains type=1 although the loop below sets no
    // type, so it depends on Install being the default.
    const char* empty = "action=stat&verify=&type=1&env=0&soft=&softinstalltime=&systeminstalltime=&mac=&diskid="
                        "&channel=0&subchannel=0";
    // Computed from the empty text, so the limit is met exactly: `room` characters in one field
    // make 1023 in all, and one more makes 1024, which is refused.
    const size_t room = 1023 - std::strlen(empty);
    const struct {
        size_t softSize;
        bool fits;
    } kCases[] = {{room, true}, {room + 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.softSize);
        StatRequest request;
        request.soft = std::string(c.softSize, 's');
        const std::optional<std::string> text = BuildStatRequestText(request);
        ASSERT_EQ(text.has_value(), c.fits);
        if (text) {
            EXPECT_EQ(text->size(), 1023u);
        }
    }
}

}  // namespace
}  // namespace zandor
