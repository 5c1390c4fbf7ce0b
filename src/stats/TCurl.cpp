/*
 * Sends one POST per call and collects header and body in separate records, decoded to UTF-16 as
 * the pieces arrive. The constructor makes the handle and the header list once; Post clears the
 * records, sets the options, lets the guard check the address and runs the blocking transfer,
 * during which libcurl calls Receive. The texts stay readable until the next Post.
 */
#include "stats/TCurl.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "frame/Wide.h"
#include "stats/StatsSettings.h"

namespace zandor {
namespace {

constexpr const char* REQUEST_HEADERS[] = {
    "Accept-Encoding: *.*",
    "User-Agent: TCurl/1.1",
    "Connection: Keep-Alive",
    "Cache-Control: no-cache",
};

}  // namespace

void TCurl::Received::Clear() {
    text.clear();
    decoder.Reset();
    bytes = 0;
}

TCurl::TCurl() : m_easy(curl_easy_init()) {
    if (!m_easy) return;
    for (const char* header : REQUEST_HEADERS) {
        curl_slist* longer = curl_slist_append(m_headers.get(), header);
        if (!longer) {
            // A partial list would send the wrong headers: send none rather.
            m_headers.reset();
            break;
        }
        // The head it returns is the one already held: release first, or reset would free it.
        static_cast<void>(m_headers.release());
        m_headers.reset(longer);
    }
    // Keeps libcurl from using signals for its timeouts, which does not suit a library in a host
    // with threads.
    curl_easy_setopt(m_easy.get(), CURLOPT_NOSIGNAL, 1L);
}

TCurl::~TCurl() = default;

bool TCurl::Post(const wchar_t* url) {
    // Cleared before the checks, so a refused call does not show the previous reply.
    m_header.Clear();
    m_body.Clear();
    if (!url || !m_easy) return false;

    const long limit = StatsTimeoutSeconds();
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers.get());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, limit);
    // Connecting gets no more than the whole transfer: a limit of 5 gives 5, a limit of 30 gives
    // 10.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::min(CONNECT_TIMEOUT_S, limit));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TCurl::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TCurl::Receive);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
    // CURLOPT_POST with a size of zero sends an empty body instead of asking a read callback for
    // data.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &m_header);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &m_body);
    const std::string ansiUrl = ToAnsi(FromWide(url));
    curl_easy_setopt(easy, CURLOPT_URL, ansiUrl.c_str());
    // Returning here leaves the transfer unstarted, so this check must stay in front of
    // curl_easy_perform.
    if (!m_guard.Attach(easy, FromWide(url))) return false;

    const CURLcode result = curl_easy_perform(easy);
    m_header.decoder.Finish(m_header.text);
    m_body.decoder.Finish(m_body.text);
    return result == CURLE_OK;
}

size_t TCurl::Receive(char* data, size_t size, size_t count, void* target) noexcept {
    if (size == 0 || !target) return count;
    auto& received = *static_cast<Received*>(target);
    try {
        const size_t bytes = count > SIZE_MAX / size ? SIZE_MAX : size * count;
        // received.bytes does not pass the limit, so this cannot wrap. With 65000 bytes received
        // and 1000 arriving, room is 536: those are kept and the transfer ends.
        const size_t room = RECEIVE_LIMIT - received.bytes;
        received.decoder.Append(std::string_view(data, std::min(bytes, room)), received.text);
        received.bytes += std::min(bytes, room);
        if (bytes > room) return 0;  // aborts the transfer: a reply past the limit is hostile
    } catch (...) {
        return 0;  // out of memory: nothing may unwind through libcurl
    }
    Sleep(0);
    return count;
}

}  // namespace zandor
