// The offer file: {"offers":[{"name","fileName","url","md5","needCalculateMd5"}]}.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "offers/RecSoftInfo.h"

namespace zandor {

constexpr size_t OFFER_FILE_LIMIT = 64 * 1024;

// Records in file order; a bad or oversize file gives none. A record is kept only with a
// display name (1 to 64 visible units), a safe file name, an http(s) URL and an md5 of 32 hex
// digits, even when "needCalculateMd5" is false; any other record is dropped without a trace.
// A record without "needCalculateMd5" needs the check.
std::vector<RecSoftInfo> ParseOfferFile(std::string_view bytes);

// A bare file name the script may write into its download folder: no device, no mark that
// reorders or hides text.
bool IsSafeOfferFileName(std::u16string_view name);
// An absolute http:// or https:// URL naming a host, printable ASCII only.
bool IsOfferUrl(std::u16string_view url);

}  // namespace zandor
