// libcurl's process-wide setup, shared by every part of the plug-in that makes transfers.
#pragma once

#include <curl/curl.h>

#include "frame/Unique.h"

namespace zandor {

using UniqueCurl = Unique<CURL*, &curl_easy_cleanup>;
using UniqueCurlList = Unique<curl_slist*, &curl_slist_free_all>;

// Initialises libcurl once per process and registers its one cleanup for the host's unload
// notification (libcurl counts its inits, so one init pairs with that one cleanup).
bool PrepareCurl();

}  // namespace zandor
