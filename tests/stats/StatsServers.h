// The test servers of a ctest run (tests/stats/server-fixture.sh) as seen from a Wine test.
#pragma once

#include <json/json.h>

#include <optional>
#include <string>

namespace statstest {

// "http://127.0.0.1:PORT" of the reference statistics server.
std::string ReferenceUrl();
// "http://127.0.0.1:PORT/MODE/TOKEN" of a hostile_server.py mode.
std::string HostileUrl(const std::string& mode, const std::string& token);
// A loopback port that refuses every connection.
std::string RefusedUrl();

// "https://localhost:PORT" of tls_server.py's peer `name` ("trusted", "expired", ...).
std::string TlsUrl(const std::string& name);
// What that peer recorded since the last call: [{"handshake", "bytes", "request"}, ...].
Json::Value TakeTlsRecords(const std::string& name);
// The DER bytes of the CA that issued the "trusted" peer's certificate.
std::string TlsCaDer();

// GET through libcurl, nothing when the transfer fails.
std::optional<std::string> HttpGet(const std::string& url);
Json::Value GetJson(const std::string& url);

// What hostile_server.py recorded for a token: [{"kind": ...}, ...].
Json::Value Seen(const std::string& token);
// The reference server's stored events whose soft text is `soft` (UTF-8), newest first.
Json::Value ReferenceEvents(const std::string& soft);

// A text no other test process uses: the test's name, the process id and a counter.
std::string UniqueToken();

// Sets the URL the test build of the plug-in sends to.
void UseStatsUrl(const std::string& url);

}  // namespace statstest
