// What every transfer of the plug-in must pass: http or https only, no redirects, plain http
// only to this machine unless the build allows it, and an https server's certificate checked
// for the URL's host before any byte of the request is sent.
#pragma once

#include <curl/curl.h>

#include <string_view>

#include "net/TransportPolicy.h"

namespace zandor {

// The build setting ZANDOR_ALLOW_PLAIN_HTTP: plain http to hosts other than this machine, for
// statistics and the offer list.
bool PlainHttpAllowed();

class TransferGuard {
public:
    TransferGuard() = default;
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

    // Sets the guard's options on `easy` for `url`; false, and nothing set, when the URL breaks
    // the transport rule. The guard must outlive the transfer.
    bool Attach(CURL* easy, std::u16string_view url);
    // Whether the last transfer stopped because the server failed the check.
    bool Refused() const { return m_refused; }

private:
    static int BeforeRequest(void* self, char* primaryIp, char* localIp, int primaryPort,
                             int localPort) noexcept;
    bool ServerPasses(const char* primaryIp) const;

    CURL* m_easy = nullptr;
    HttpUrl m_url;
    bool m_refused = false;
};

}  // namespace zandor
