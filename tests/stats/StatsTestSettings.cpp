// The test build of the plug-in: a short request limit, and the server URL chosen by the test.
#include <windows.h>

#include "stats/StatsBuildSettings.h"
#include "stats/StatsSettings.h"

namespace zandor {

std::string StatsBaseUrl() {
    // Read at each request, so one test process can aim uploads at several servers.
    char url[2048];
    const DWORD length = GetEnvironmentVariableA("ZANDOR_TEST_STATS_URL", url, sizeof url);
    if (length == 0 || length >= sizeof url) return build::STATS_URL;
    return std::string(url, length);
}

const BlowfishKey& StatsCipherKey() {
    return build::STATS_KEY;
}

long StatsTimeoutSeconds() {
    return STATS_TEST_TIMEOUT_S;
}

bool PlainHttpAllowed() {
    return build::ALLOW_PLAIN_HTTP;
}

}  // namespace zandor
