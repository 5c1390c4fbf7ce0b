// Getting the offer file's bytes from an http(s) URL or a local path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zandor {

// At most OFFER_FILE_LIMIT bytes within OFFER_FETCH_LIMIT_S; none on any failure, an HTTP
// status other than 200, or a larger file.
std::optional<std::string> FetchOfferFile(std::u16string_view location);

constexpr long OFFER_FETCH_LIMIT_S = 10;

}  // namespace zandor
