/*
 * Runs the two HTTP exchanges of a statistics upload. PostInstallInfo collects the values, gets a
 * key from GetKey, puts it into the request text and sends that text enciphered in a second
 * request, whose outcome is not reported. Both requests carry their data in the URL, and their
 * envelopes use the same built-in cipher key.
 */
#include "stats/StatsProtocol.h"

#include <curl/curl.h>

#include <exception>

#include "frame/DebugOut.h"
#include "frame/Stack.h"
#include "frame/Text.h"
#include "frame/Wide.h"
#include "stats/AnsiText.h"
#include "net/CurlGlobal.h"
#include "stats/KeyReply.h"
#include "stats/MachineIdentity.h"
#include "stats/StatsSettings.h"
#include "stats/TCurl.h"

namespace zandor {
namespace {

bool PostUrl(TCurl& curl, const std::string& ansiUrl) {
    const std::u16string url = FromAnsi(ansiUrl);
    return curl.Post(AsWide(url));
}

}  // namespace

std::optional<std::string> GetKey() {
    TCurl curl;
    const Envelope envelope = BuildEnvelope(HANDSHAKE_TEXT, StatsCipherKey(), DataForm::Base64);
    const std::optional<std::string> url = BuildRequestUrl(StatsBaseUrl(), envelope);
    if (!url) {
        DebugLine(u"GetKey request URL too long: not sent");
        return std::nullopt;
    }
    // The result is not needed: the empty body that a failed connection leaves decodes to no key.
    PostUrl(curl, *url);
    const std::u16string body = curl.GetResponseBody();
    try {
        return DecodeKeyReply(ToAnsi(ConvertReplyText(body)), StatsCipherKey());
    } catch (const std::exception&) {
        DebugLine(u"GetKey Failed :Post Get strResponseBody is :");
        DebugLine(body);
        return std::nullopt;
    }
}

void PostInstallInfo(StatType type) {
    // Popped before the early returns below, so the script's stack is balanced however the upload
    // ends.
    const std::u16string soft = PopText<260>();
    // An uninstall reports the time stored at installation; an install or update reports the
    // present time.
    const std::u16string softInstallTime =
        type == StatType::Uninstall ? ReadProductInstallTime().value_or(u"") : FormatLocalTimeStamp();
    // The result is ignored: after a failure DiskIdField gives what an earlier query left, or an
    // empty text.
    QueryDiskId();
    const std::u16string mac = QueryMacAddress().value_or(u"");
    const std::u16string systemInstallTime = QuerySystemInstallDate();

    // PrepareCurl has to succeed first, as GetKey creates a TCurl at once.
    const std::optional<std::string> key = PrepareCurl() ? GetKey() : std::nullopt;
    DebugLine(u"PostInstallInfo Type Is " + ToDecimal(static_cast<int>(type)));
    if (!key) {
        DebugLine(u"PostInstallInfo no statistics key: request not sent");
        return;
    }

    StatRequest request;
    request.verify = *key;
    request.type = type;
    request.soft = ToAnsi(soft);
    request.softInstallTime = ToAnsi(softInstallTime);
    request.systemInstallTime = ToAnsi(systemInstallTime);
    request.mac = ToAnsi(mac);
    request.diskId = ToAnsi(DiskIdField());
    const std::optional<std::string> text = BuildStatRequestText(request);
    if (!text) {
        DebugLine(u"PostInstallInfo request text too long: not sent");
        return;
    }
    const Envelope envelope = BuildEnvelope(*text, StatsCipherKey(), DataForm::PercentEscaped);
    const std::optional<std::string> url = BuildRequestUrl(StatsBaseUrl(), envelope);
    if (!url) {
        DebugLine(u"PostInstallInfo request URL too long: not sent");
        return;
    }
    TCurl curl;
    PostUrl(curl, *url);
}

}  // namespace zandor
