// The shipped values; a test build of the plug-in links another definition of these instead.
#include "stats/StatsSettings.h"

#include "stats/StatsBuildSettings.h"

namespace zandor {

std::string StatsBaseUrl() {
    return build::STATS_URL;
}

const BlowfishKey& StatsCipherKey() {
    return build::STATS_KEY;
}

long StatsTimeoutSeconds() {
    return build::STATS_TIMEOUT_S;
}

bool PlainHttpAllowed() {
    return build::ALLOW_PLAIN_HTTP;
}

}  // namespace zandor
