// libcurl's process-wide setup, shared by every part of the plug-in that makes transfers.
#pragma once

namespace zandor {

// Initialises libcurl once per process and registers its one cleanup for the host's unload
// notification (libcurl counts its inits, so one init pairs with that one cleanup).
bool PrepareCurl();

}  // namespace zandor
