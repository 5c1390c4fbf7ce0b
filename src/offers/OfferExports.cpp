// The offer exports: load the offer file, and walk the offers from the install worker.
#include <windows.h>

#include "frame/DebugOut.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Text.h"
#include "offers/OfferCursor.h"
#include "offers/OfferFetch.h"
#include "offers/OfferFile.h"
#include "offers/OfferList.h"
#include "offers/RecSoftInfo.h"

using namespace zandor;

namespace {

// The record at the open wizard's cursor in the list that wizard labelled; none without a
// wizard or a record there.
std::optional<RecSoftInfo> CurrentOffer() {
    OfferCursor* cursor = OpenOfferCursor().load();
    if (!cursor) return std::nullopt;
    const int index = cursor->m_iCurrRecIndex.load();
    RecSoftInfo info;
    if (index >= REC_SOFT_NUMS || !cursor->Offers().GetSoftInfo(index, info)) return std::nullopt;
    return info;
}

void PushSelection(bool advance, const char16_t* name) {
    OfferCursor* cursor = OpenOfferCursor().load();
    bool found = false;
    if (cursor) {
        if (advance) cursor->m_iCurrRecIndex.fetch_add(1);
        found = cursor->SelectCurrRecSoft();
    }
    DebugLine(std::u16string(u"*******") + name + (found ? u" success****" : u" failed****"));
    PushText(found ? u"1" : u"0");
}

}  // namespace

ZANDOR_EXPORT(SetRecSoftUrl) {
    RunExport([] {
        const std::u16string location = PopText<260>();
        ReplaceOfferUrl(location);
        const auto bytes = FetchOfferFile(location);
        std::vector<RecSoftInfo> records = bytes ? ParseOfferFile(*bytes) : std::vector<RecSoftInfo>();
        DebugLine(u"offers loaded: " + ToDecimal(static_cast<int32_t>(records.size())));
        // An open wizard keeps the list it showed the user; this one is for the next wizard.
        if (OpenOfferCursor().load()) DebugLine(u"offers kept for the next wizard");
        ReplaceOffers(std::move(records));
    });
}

ZANDOR_EXPORT(GetCurrRecSoft) {
    RunExport([] { PushSelection(false, u"GetCurrRecSoft"); });
}

ZANDOR_EXPORT(GoToNextRecSoft) {
    RunExport([] { PushSelection(true, u"GoToNextRecSoft"); });
}

ZANDOR_EXPORT(GetRecSoftUrl) {
    RunExport([] {
        const auto offer = CurrentOffer();
        PushText(offer ? offer->url : std::u16string());
    });
}

ZANDOR_EXPORT(GetRecSoftFileName) {
    RunExport([] {
        const auto offer = CurrentOffer();
        PushText(offer ? offer->fileName : std::u16string());
    });
}

ZANDOR_EXPORT(GetRecSoftMd5) {
    RunExport([] {
        const auto offer = CurrentOffer();
        PushText(offer ? offer->expectedMd5 : std::u16string());
    });
}

ZANDOR_EXPORT(GetNeedCalculateMd5) {
    RunExport([] {
        const auto offer = CurrentOffer();
        PushText(!offer || offer->needCalculateMd5 ? u"1" : u"0");
    });
}
