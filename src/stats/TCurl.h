// The statistics HTTP client: one POST with an empty body, the reply kept as UTF-16 text.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "stats/AnsiText.h"
#include "net/CurlGlobal.h"
#include "net/TransferGuard.h"

namespace zandor {

class TCurl {
public:
    // Bytes of header and of body kept each; a reply with more is aborted there.
    static constexpr size_t RECEIVE_LIMIT = 64 * 1024;
    static constexpr long CONNECT_TIMEOUT_S = 10;

    // curl_global_init must have succeeded before.
    TCurl();
    virtual ~TCurl();
    TCurl(const TCurl&) = delete;
    TCurl& operator=(const TCurl&) = delete;

    // True when the transfer ended with CURLE_OK, whatever the HTTP status; false at once without
    // a URL or for one the transfer guard refuses, and false with nothing sent for a server
    // that fails its check. Either way the texts hold what arrived within the limits.
    bool Post(const wchar_t* url);

    std::u16string GetResponseHeader() const { return m_header.text; }
    std::u16string GetResponseBody() const { return m_body.text; }

private:
    struct Received {
        std::u16string text;
        AnsiStreamDecoder decoder;
        size_t bytes = 0;
        void Clear();
    };

    static size_t Receive(char* data, size_t size, size_t count, void* target) noexcept;

    // Declared first, released last: the list goes before the handle.
    UniqueCurl m_easy;
    UniqueCurlList m_headers;
    Received m_header;
    Received m_body;
    TransferGuard m_guard;
};

}  // namespace zandor
