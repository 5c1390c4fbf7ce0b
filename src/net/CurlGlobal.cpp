/*
 * Sets libcurl up on first use and ties its cleanup to the plug-in's unload; a failed setup leaves
 * the flag false, so the next call tries again.
 */
#include "net/CurlGlobal.h"

#include <curl/curl.h>

#include <atomic>

#include "frame/Unload.h"

namespace zandor {
namespace {

std::atomic<bool> g_curlReady{false};

void CleanupCurl() noexcept {
    if (g_curlReady.exchange(false)) curl_global_cleanup();
}

}  // namespace

bool PrepareCurl() {
    if (g_curlReady.load()) return true;
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) return false;
    g_curlReady.store(true);
    OnPluginUnload(&CleanupCurl);
    return true;
}

}  // namespace zandor
