// White-box: TCurl against hostile_server.py on loopback.
#include "stats/TCurl.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "StatsServers.h"
#include "frame/Text.h"
#include "frame/Wide.h"

using statstest::HostileUrl;
using statstest::RefusedUrl;
using zandor::TCurl;

namespace {

// libcurl's global state is set up once for the suite; each TCurl is a local of its test and so is
// gone before the cleanup.
class TCurlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK); }
    static void TearDownTestSuite() { curl_global_cleanup(); }

    static bool Post(TCurl& curl, const std::string& url) {
        // A named local, so that the text outlives the call to Post.
        const std::u16string wide = zandor::FromUtf8(url);
        return curl.Post(zandor::AsWide(wide));
    }
};

// The query holds "+", "/" and "=" to show that the URL is sent as given, without further
// escaping.
TEST_F(TCurlTest, RequestIsAPostWithAnEmptyBodyAndTheFourHeadersInOrder) {
    TCurl curl;
    ASSERT_TRUE(Post(curl, HostileUrl("echo", "x") + "?data=a+b/c=&md5=0"));
    const std::string echo = zandor::ToUtf8(curl.GetResponseBody());
    EXPECT_EQ(echo.rfind("POST /echo/x?data=a+b/c=&md5=0 HTTP/1.1\r\n", 0), 0u) << echo;
    // Each search starts where the previous header was found, which enforces the order but allows
    // other headers in between.
    size_t at = 0;
    for (const char* header : {"Accept-Encoding: *.*\r\n", "User-Agent: TCurl/1.1\r\n", "Connection: Keep-Alive\r\n",
                               "Cache-Control: no-cache\r\n"}) {
        const size_t found = echo.find(header, at);
        ASSERT_NE(found, std::string::npos) << header << " missing or out of order in\n" << echo;
        at = found;
    }
    EXPECT_NE(echo.find("Content-Length: 0\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("body bytes: 0\r\n"), std::string::npos) << echo;
    EXPECT_NE(zandor::ToUtf8(curl.GetResponseHeader()).find("HTTP/1.1 200 OK\r\n"), std::string::npos);
}

// The first post has to receive something, or the empty texts afterwards would prove nothing.
TEST_F(TCurlTest, PostWithoutUrlFailsAndClearsWhatTheLastPostReceived) {
    TCurl curl;
    ASSERT_TRUE(Post(curl, HostileUrl("echo", "first")));
    ASSERT_FALSE(curl.GetResponseBody().empty());
    EXPECT_FALSE(curl.Post(nullptr));
    EXPECT_EQ(curl.GetResponseHeader(), u"");
    EXPECT_EQ(curl.GetResponseBody(), u"");
}

// The refused connection delivers no data, so text found afterwards could only be left over from
// the first post.
TEST_F(TCurlTest, SecondPostStartsWithEmptyTexts) {
    TCurl curl;
    ASSERT_TRUE(Post(curl, HostileUrl("echo", "first")));
    EXPECT_FALSE(Post(curl, RefusedUrl() + "/pic/stat.php"));
    EXPECT_EQ(curl.GetResponseHeader(), u"");
    EXPECT_EQ(curl.GetResponseBody(), u"");
}

// The 44 bytes arrive as 15 pieces, the last one of 2 bytes, so a lost or doubled piece would
// change the text.
TEST_F(TCurlTest, AsciiReplyInManyPiecesArrivesUnchanged) {
    TCurl curl;
    // "The quick brown fox jumps over the lazy dog." in pieces of 3 bytes.
    ASSERT_TRUE(Post(curl, HostileUrl("chunks", "54686520717569636b2062726f776e20666f78206a756d7073206f76"
                                                "657220746865206c617a7920646f672e")));
    EXPECT_EQ(curl.GetResponseBody(), u"The quick brown fox jumps over the lazy dog.");
}

TEST_F(TCurlTest, DoubleByteCharacterSplitBetweenPiecesIsConvertedWhole) {
    if (GetACP() != 936) GTEST_SKIP() << "needs the code page 936 that scripts/wine-run.sh selects";
    // Python: "统计 ok 看图".encode("gbk"); splits inside the first and the last character,
    // between two characters and after the ASCII part.
    const std::string gbk = "cdb3bcc6206f6b20bfb4cdbc";
    // The text has 12 bytes, two for each Chinese character. A split at 1 leaves CD at the end of
    // one piece and B3 at the start of the next; converted apart, they would not give 统. At 4 and
    // 7 the pieces end on whole characters.
    for (int split : {1, 3, 4, 7, 9, 11}) {
        SCOPED_TRACE(split);
        TCurl curl;
        ASSERT_TRUE(Post(curl, HostileUrl("send", std::to_string(split)) + "/" + gbk));
        EXPECT_EQ(curl.GetResponseBody(), u"统计 ok 看图");
    }
}

// Post reports whether the transfer worked, not whether the server agreed, so a caller that cares
// about the status has to read it from the header text.
TEST_F(TCurlTest, HttpErrorStatusIsASuccessfulTransferWithThePageKept) {
    TCurl curl;
    EXPECT_TRUE(Post(curl, HostileUrl("status", "404")));
    EXPECT_NE(curl.GetResponseHeader().find(u"404 Not Found"), std::u16string::npos);
    EXPECT_EQ(curl.GetResponseBody(), u"<html><body><h1>404 Not Found</h1></body></html>\n");
}

// The sizes must match exactly: reception fills the text up to the limit before the transfer is
// aborted, and Post then returns false although data was kept.
TEST_F(TCurlTest, ReplyPastTheLimitIsAbortedWithAtMostTheLimitKept) {
    const struct {
        const char* mode;
        bool headers;
    } kCases[] = {{"hugebody", false}, {"hugeheaders", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        TCurl curl;
        EXPECT_FALSE(Post(curl, HostileUrl(c.mode, "limit")));
        // Each mode overflows a different text, so the check looks at the one that its mode
        // floods.
        const std::u16string kept = c.headers ? curl.GetResponseHeader() : curl.GetResponseBody();
        EXPECT_EQ(kept.size(), TCurl::RECEIVE_LIMIT);
    }
}

}  // namespace
