// The install run's walk over the offers: which one is current, and choosing the next the
// user ticked. The wizard that shows the offers lends the ticks and the label.
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "offers/RecSoftInfo.h"

namespace zandor {

class OfferCursor {
public:
    // The current offer; only the worker's offer exports move it.
    std::atomic<int> m_iCurrRecIndex{0};

    // From the current offer on, the first one the user ticked, with its label shown; the
    // index stays there. False when none is left.
    bool SelectCurrRecSoft();

    // The offers this wizard labelled, kept while it is open whatever SetRecSoftUrl loads.
    const RecSoftConfig& Offers() const { return m_offers; }

protected:
    ~OfferCursor() = default;
    // Taken when the wizard labels its options, before its worker starts.
    void KeepOffers(RecSoftConfig offers) { m_offers = std::move(offers); }
    // Any thread: whether offer `index` (from 0) is ticked, and the install status label.
    virtual bool IsOfferTicked(int index) = 0;
    virtual void ShowOfferLabel(const std::u16string& text) = 0;

private:
    RecSoftConfig m_offers;
};

// The cursor of the open install wizard; null while none is open.
std::atomic<OfferCursor*>& OpenOfferCursor();

}  // namespace zandor
