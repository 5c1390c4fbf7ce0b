/*
 * Refuses a transfer twice over: by its URL before it starts, and by the server it reached before
 * the request is sent. Attach stores the handle and parsed URL and installs BeforeRequest, which
 * libcurl calls once the connection and any TLS handshake are done. ServerPasses then judges the
 * address for plain http or the certificate for https. A refusal there sets the flag that Refused
 * reports, and the next Attach clears it.
 */
#include "net/TransferGuard.h"

#include <windows.h>

#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>

#include <string>

#include "frame/DebugOut.h"
#include "frame/SystemLibrary.h"
#include "frame/Unique.h"
#include "net/ServerCertificate.h"

namespace zandor {

bool PlainHttpAllowed() {
    return ZANDOR_ALLOW_PLAIN_HTTP_BUILD != 0;
}

namespace {

using UniqueCertificate = Unique<PCCERT_CONTEXT, CertFreeCertificateContext>;

// The address the connection reached, as libcurl writes it.
bool IsLoopbackAddress(std::string_view ip) {
    return ip.rfind("127.", 0) == 0 || ip == "::1" || ip.rfind("::ffff:127.", 0) == 0;
}

// From the system folder at run time: an import of secur32 would be looked for beside the
// installer first, where a planted copy could wait.
SECURITY_STATUS QueryRemoteCertificate(CtxtHandle* context, PCCERT_CONTEXT* certificate) {
    using Query = SECURITY_STATUS(WINAPI*)(PCtxtHandle, ULONG, void*);
    // Looked up once per process. A failed lookup is kept too, so every later https check is
    // refused.
    static const Query query = [] {
        HMODULE secur32 = LoadSystemLibrary(L"secur32.dll");
        return secur32 ? reinterpret_cast<Query>(reinterpret_cast<void*>(
                             GetProcAddress(secur32, "QueryContextAttributesW")))
                       : nullptr;
    }();
    if (!query) return SEC_E_UNSUPPORTED_FUNCTION;
    // The caller owns the certificate context this hands out and must free it.
    return query(context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, certificate);
}

}  // namespace

bool TransferGuard::Attach(CURL* easy, std::u16string_view url) {
    m_refused = false;
    if (!easy || CheckTransport(url, PlainHttpAllowed()) != TransportVerdict::kAllowed) {
        DebugLine(u"transfer refused: only https, or plain http to this machine");
        return false;
    }
    m_easy = easy;
    // The dereference relies on CheckTransport, which allows a URL only after parsing it with the
    // same function.
    m_url = *ParseHttpUrl(url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect could lead to a host that was never checked against the transport rule.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &TransferGuard::BeforeRequest);
    // libcurl keeps this raw pointer, which is why the guard cannot be copied.
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    return true;
}

int TransferGuard::BeforeRequest(void* self, char* primaryIp, char*, int, int) noexcept {
    auto* guard = static_cast<TransferGuard*>(self);
    // Building a log line can throw, and an exception must not pass through libcurl's C code. A
    // throw ends as a refusal.
    try {
        if (guard->ServerPasses(primaryIp)) return CURL_PREREQFUNC_OK;
    } catch (...) {
    }
    guard->m_refused = true;
    return CURL_PREREQFUNC_ABORT;
}

bool TransferGuard::ServerPasses(const char* primaryIp) const {
    if (!m_url.https) {
        // A loopback name that resolved elsewhere would carry the request off the machine.
        if (PlainHttpAllowed() || (primaryIp && IsLoopbackAddress(primaryIp))) return true;
        DebugLine(u"transfer refused: plain http left this machine");
        return false;
    }
    curl_tlssessioninfo* session = nullptr;
    // The internals pointer is a CtxtHandle only with the Schannel backend, so the backend is
    // tested before the cast below.
    if (curl_easy_getinfo(m_easy, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || !session ||
        session->backend != CURLSSLBACKEND_SCHANNEL || !session->internals) {
        DebugLine(u"transfer refused: no TLS session to check");
        return false;
    }
    UniqueCertificate certificate;
    if (QueryRemoteCertificate(static_cast<CtxtHandle*>(session->internals), certificate.put()) !=
            SEC_E_OK ||
        !certificate) {
        DebugLine(u"transfer refused: the server sent no certificate");
        return false;
    }
    // The certificate must match the host written in the URL, not the address the connection
    // reached.
    if (!IsTrustedServerCertificate(certificate.get(), m_url.host)) {
        DebugLine(u"transfer refused: the server's certificate is not trusted for " + m_url.host);
        return false;
    }
    return true;
}

}  // namespace zandor
