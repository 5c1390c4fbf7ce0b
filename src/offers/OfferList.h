// The process's offer list (recConfig) and offer URL. SetRecSoftUrl replaces them on the
// script's thread, a wizard's worker among others, while a wizard may be copying the list.
#pragma once

#include <string>
#include <vector>

#include "offers/RecSoftInfo.h"

namespace zandor {

// The list as it is now, empty until an offer file is loaded; later replacements leave the
// copy as it is.
RecSoftConfig CurrentOffers();
void ReplaceOffers(std::vector<RecSoftInfo> records);

// Nothing reads the URL back; each SetRecSoftUrl replaces it.
void ReplaceOfferUrl(std::u16string url);

}  // namespace zandor
