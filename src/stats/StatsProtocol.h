// The statistics upload: key handshake, then the enciphered, digested statistics request.
#pragma once

#include <optional>
#include <string>

#include "stats/Envelope.h"

namespace zandor {

// Pops the `soft` text, gathers the machine values and runs both exchanges. Returns when they
// are over whatever their outcome; without a key the statistics request is not sent.
void PostInstallInfo(StatType type);

// The statistics key from the server's handshake reply, nothing when there is none.
std::optional<std::string> GetKey();

}  // namespace zandor
