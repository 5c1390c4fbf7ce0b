/*
 * Loops from the caller's index to the first ticked offer, reporting each miss to `debug`; `index`
 * is changed in place.
 */
#include "offers/OfferWalk.h"

namespace zandor {

std::optional<RecSoftInfo> SelectCurrRecSoft(int& index, const RecSoftConfig& config,
                                           const OptionState& optionSelected,
                                           const DebugSink& debug) {
    for (;;) {
        RecSoftInfo info;
        if (index < 0 || index >= REC_SOFT_NUMS || !config.GetSoftInfo(index, info)) {
            debug(u"m_iCurrRecIndex >= REC_SOFT_NUMS || !recConfig->GetSoftInfo(m_iCurrRecIndex, info)");
            return std::nullopt;
        }
        if (optionSelected(index)) return info;
        debug(u"!pOption->IsSelected()");
        // With two positions, an unticked offer 1 ends the walk with `index` still 1.
        if (index >= REC_SOFT_NUMS - 1) return std::nullopt;
        ++index;
    }
}

}  // namespace zandor
