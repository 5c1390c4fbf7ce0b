// The statistics settings the plug-in was built with.
#pragma once

#include <string>

#include "stats/Blowfish.h"

namespace zandor {

// In the ANSI code page, without a trailing slash; request paths are appended to it.
std::string StatsBaseUrl();

// The Blowfish key shared with the statistics server.
const BlowfishKey& StatsCipherKey();

// Limit of one request in seconds, for the whole transfer.
long StatsTimeoutSeconds();

// ZANDOR_ALLOW_PLAIN_HTTP: plain http to hosts other than this machine, for statistics and
// the offer list.
bool PlainHttpAllowed();

}  // namespace zandor
