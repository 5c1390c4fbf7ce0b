/*
 * Decides from the text of a URL alone whether a transfer may start; no name is resolved.
 * ParseHttpUrl extracts the scheme and host and rejects forms that parsers could read differently.
 * CheckTransport then lets https through, and plain http only to a loopback host or when the
 * caller allows it.
 */
#include "net/TransportPolicy.h"

namespace zandor {
namespace {

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Only the text is lowered, so the prefix must be given in lower case; the same holds for the
// second argument of EqualsNoCase.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// 0 to 255 in decimal without a leading zero: other forms are octal or hex to some resolvers.
bool IsOctet(std::u16string_view part) {
    // Three digits at most also keep the value below 1000, so the sum cannot overflow.
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == u'0')) return false;
    int value = 0;
    for (char16_t c : part) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    return value <= 255;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::u16string_view url) {
    HttpUrl parsed;
    size_t start = 0;
    if (StartsWithNoCase(url, u"http://")) {
        start = 7;
    } else if (StartsWithNoCase(url, u"https://")) {
        start = 8;
        parsed.https = true;
    } else {
        return std::nullopt;
    }
    // Spaces, control characters and anything beyond ASCII are refused anywhere in the URL, not
    // just in the host.
    for (char16_t c : url) {
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
    }
    const size_t end = url.find_first_of(u"/?#", start);
    std::u16string_view authority = url.substr(start, end == std::u16string_view::npos ? url.npos : end - start);
    // Some parsers read a backslash as a slash or decode a percent escape, and would then see
    // another host than this one.
    if (authority.find_first_of(u"\\%") != std::u16string_view::npos) return std::nullopt;
    if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos)
        authority.remove_prefix(at + 1);
    std::u16string_view host = authority;
    if (!host.empty() && host.front() == u'[') {
        const size_t close = host.find(u']');
        if (close == std::u16string_view::npos) return std::nullopt;
        const std::u16string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != u':') return std::nullopt;
        // Brackets are dropped: [::1]:8080 has its closing bracket at index 4, so three characters
        // from index 1 give ::1. Only a port may follow the bracket.
        host = host.substr(1, close - 1);
    } else if (const size_t colon = host.find(u':'); colon != std::u16string_view::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    parsed.host.assign(host);
    return parsed;
}

bool IsLoopbackHost(std::u16string_view host) {
    if (EqualsNoCase(host, u"localhost") || host == u"::1") return true;
    if (!StartsWithNoCase(host, u"127.")) return false;
    std::u16string_view rest = host.substr(4);
    for (int i = 0; i < 3; ++i) {
        const size_t dot = rest.find(u'.');
        if ((dot == std::u16string_view::npos) != (i == 2)) return false;
        if (!IsOctet(rest.substr(0, dot))) return false;
        rest = dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot + 1);
    }
    return true;
}

TransportVerdict CheckTransport(std::u16string_view url, bool allowPlainHttp) {
    const auto parsed = ParseHttpUrl(url);
    // Tested first, so allowing plain http never admits another scheme or a malformed URL.
    if (!parsed) return TransportVerdict::kNotHttp;
    if (!parsed->https && !allowPlainHttp && !IsLoopbackHost(parsed->host))
        return TransportVerdict::kPlainHttpOffMachine;
    return TransportVerdict::kAllowed;
}

}  // namespace zandor
