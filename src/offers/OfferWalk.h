// The walk over the offers the user chose, apart from the window it asks.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "offers/RecSoftInfo.h"

namespace zandor {

// Whether the user selected the option of offer `index`; an option that cannot be read is not.
using OptionState = std::function<bool(int index)>;
using DebugSink = std::function<void(std::u16string_view)>;

// From `index` on, the first offer whose option is selected; skips an unselected first offer
// (raising `index`), never lowers it. None when no offer is left to install.
std::optional<RecSoftInfo> SelectCurrRecSoft(int& index, const RecSoftConfig& config,
                                           const OptionState& optionSelected,
                                           const DebugSink& debug);

}  // namespace zandor
