// Which URLs the plug-in's HTTP clients may use: http and https only, and plain http only to
// this machine unless the build allows more.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zandor {

struct HttpUrl {
    bool https = false;
    std::u16string host;  // as the connection names it: no user part, port or IPv6 brackets
};

// An absolute http:// or https:// URL with a host; none for any other scheme, an empty host,
// a backslash or a percent sign before the path (which parsers read differently), or a
// non-ASCII unit.
std::optional<HttpUrl> ParseHttpUrl(std::u16string_view url);

// "localhost", 127.0.0.0/8 in plain dotted decimal, or ::1. Anything else, spellings that
// resolvers read as loopback too (0x7f000001, 127.1) among them, counts as another machine.
bool IsLoopbackHost(std::u16string_view host);

enum class TransportVerdict { kAllowed, kNotHttp, kPlainHttpOffMachine };

// `allowPlainHttp` is the build setting ZANDOR_ALLOW_PLAIN_HTTP.
TransportVerdict CheckTransport(std::u16string_view url, bool allowPlainHttp);

}  // namespace zandor
