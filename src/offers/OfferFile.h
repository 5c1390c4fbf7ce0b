// The offer file: {"offers":[{"name","fileName","url","md5","needCalculateMd5"}]}.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "offers/RecSoftInfo.h"

namespace zandor {

constexpr size_t OFFER_FILE_LIMIT = 64 * 1024;

// Records in file order; a record that fails any rule is dropped, a bad or oversize file
// gives none.
std::vector<RecSoftInfo> ParseOfferFile(std::string_view bytes);

// A bare file name the script may write into its download folder.
bool IsSafeOfferFileName(std::u16string_view name);
// An absolute http:// or https:// URL naming a host, printable ASCII only.
bool IsOfferUrl(std::u16string_view url);

}  // namespace zandor
