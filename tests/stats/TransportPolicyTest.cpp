// Plain http leaves this machine only when the build allows it; only http and https are used.
#include <gtest/gtest.h>

#include "frame/Text.h"
#include "net/TransportPolicy.h"

using namespace zandor;

namespace {

using V = TransportVerdict;

TEST(TransportPolicy, PlainHttpOnlyToThisMachineUnlessAllowed) {
    const struct {
        const char16_t* url;
        V strict;   // ZANDOR_ALLOW_PLAIN_HTTP off
        V allowed;  // on
    } kCases[] = {
        {u"http://127.0.0.1:8765", V::kAllowed, V::kAllowed},
        {u"http://127.255.10.2/x", V::kAllowed, V::kAllowed},
        {u"http://localhost:80/pic", V::kAllowed, V::kAllowed},
        {u"HTTP://LocalHost", V::kAllowed, V::kAllowed},
        {u"http://[::1]:8080/", V::kAllowed, V::kAllowed},
        {u"http://stats.example.com", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://10.0.0.5:8765", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://128.0.0.1", V::kPlainHttpOffMachine, V::kAllowed},
        // The user part is not the host.
        {u"http://127.0.0.1@stats.example.com/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://localhost:1@stats.example.com", V::kPlainHttpOffMachine, V::kAllowed},
        // Names that only look local.
        {u"http://localhost.example.com", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://127.0.0.1.example.com", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://0x7f000001/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://127.1/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://0127.0.0.1/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://127.0.0.256/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"http://[::2]/", V::kPlainHttpOffMachine, V::kAllowed},
        {u"https://stats.example.com/zandor", V::kAllowed, V::kAllowed},
        {u"https://10.0.0.5", V::kAllowed, V::kAllowed},
        {u"ftp://127.0.0.1/a", V::kNotHttp, V::kNotHttp},
        {u"file:///C:/offers.json", V::kNotHttp, V::kNotHttp},
        {u"http://", V::kNotHttp, V::kNotHttp},
        {u"http:///path", V::kNotHttp, V::kNotHttp},
        {u"http://user@/", V::kNotHttp, V::kNotHttp},
        {u"http://127.0.0.1\\@stats.example.com/", V::kNotHttp, V::kNotHttp},
        {u"http://%31%32%37.0.0.1/", V::kNotHttp, V::kNotHttp},
        {u"http://[::1/", V::kNotHttp, V::kNotHttp},
        {u"http://loc alhost/", V::kNotHttp, V::kNotHttp},
        {u"http://l\u00f6calhost/", V::kNotHttp, V::kNotHttp},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.url));
        // The allowance is an argument, so a single test build covers both settings whatever its
        // own option says.
        EXPECT_EQ(CheckTransport(c.url, false), c.strict);
        EXPECT_EQ(CheckTransport(c.url, true), c.allowed);
    }
}

TEST(TransportPolicy, HostIsWhatTheConnectionNames) {
    const struct {
        const char16_t* url;
        bool https;
        const char16_t* host;
    } kCases[] = {
        {u"https://user:pw@Stats.Example.com:8443/a?b#c", true, u"Stats.Example.com"},
        {u"http://[::1]:8765/pic", false, u"::1"},
        {u"http://h", false, u"h"},
        {u"https://h?x=1", true, u"h"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.url));
        const auto parsed = ParseHttpUrl(c.url);
        // Must stop the test here: the next lines dereference the result, which is empty for a URL
        // that does not parse.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->https, c.https);
        EXPECT_EQ(parsed->host, c.host);
    }
}

}  // namespace
