/*
 * Moves to the next ticked offer by running the walk on a plain copy of the atomic index, then
 * shows that offer's label.
 */
#include "offers/OfferCursor.h"

#include "frame/DebugOut.h"
#include "frame/Language.h"
#include "offers/OfferWalk.h"

namespace zandor {

bool OfferCursor::SelectCurrRecSoft() {
    int index = m_iCurrRecIndex.load();
    const auto offer = zandor::SelectCurrRecSoft(
        index, m_offers, [this](int i) { return IsOfferTicked(i); },
        [](std::u16string_view line) { DebugLine(line); });
    // Stored even when nothing was found, so the cursor stays where the walk stopped.
    m_iCurrRecIndex.store(index);
    if (!offer) return false;
    ShowOfferLabel(
        TextWith(UiLanguage(), TextId::InstallOfferInstalling, u"offer", offer->displayName));
    return true;
}

std::atomic<OfferCursor*>& OpenOfferCursor() {
    static std::atomic<OfferCursor*> cursor{nullptr};
    return cursor;
}

}  // namespace zandor
