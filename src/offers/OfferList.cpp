#include "offers/OfferList.h"

#include <utility>

#include "frame/Lock.h"

namespace zandor {
namespace {

struct OfferList {
    SrwLock lock;
    RecSoftConfig records;
    std::u16string url;
};

OfferList& Offers() {
    // Never destroyed: a worker may still ask for it while the process ends.
    static OfferList* list = new OfferList;
    return *list;
}

}  // namespace

RecSoftConfig CurrentOffers() {
    OfferList& offers = Offers();
    const LockScope hold(offers.lock);
    return offers.records;
}

void ReplaceOffers(std::vector<RecSoftInfo> records) {
    RecSoftConfig replacement;
    replacement.Replace(std::move(records));
    OfferList& offers = Offers();
    // Swapped in: the old list is freed once the lock is released.
    const LockScope hold(offers.lock);
    std::swap(offers.records, replacement);
}

void ReplaceOfferUrl(std::u16string url) {
    OfferList& offers = Offers();
    const LockScope hold(offers.lock);
    std::swap(offers.url, url);  // the old text is freed once the lock is released
}

}  // namespace zandor
