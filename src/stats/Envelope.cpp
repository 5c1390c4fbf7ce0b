/*
 * Turns a request text into the two query values of a URL: the MD5 of the plain text, and the text
 * enciphered and then Base64-coded. BuildStatRequestText lays out the plain text, BuildEnvelope
 * digests and enciphers it, and BuildRequestUrl joins the result to the base address. Both
 * builders of bounded text end in FitField, so an oversized result comes back as nothing.
 */
#include "stats/Envelope.h"

#include "stats/Base64.h"
#include "stats/Bytes.h"
#include "stats/Md5.h"
#include "stats/PercentEscape.h"

namespace zandor {
namespace {

std::string_view UpToZero(std::string_view value) { return value.substr(0, value.find('\0')); }

std::optional<std::string> FitField(std::string text) {
    // One byte of the field stays free for a terminating zero: 1023 bytes pass, 1024 do not.
    if (text.size() >= REQUEST_FIELD_SIZE) return std::nullopt;
    return text;
}

}  // namespace

Envelope BuildEnvelope(std::string_view text, const BlowfishKey& key, DataForm form) {
    Envelope envelope;
    envelope.md5 = DigestHex(Md5(AsBytes(text), text.size()));
    const std::string ciphertext = Blowfish(key).Encipher(AsBytes(text), text.size());
    envelope.data = Base64Encode(AsBytes(ciphertext), ciphertext.size());
    // Escaping turns '+' into "%2B", so such a character takes three of the URL's bytes.
    if (form == DataForm::PercentEscaped) envelope.data = PercentEscape(envelope.data);
    return envelope;
}

std::optional<std::string> BuildRequestUrl(std::string_view baseUrl, const Envelope& envelope) {
    std::string url(baseUrl);
    url += '/';
    url += PRODUCT_CODE;
    url += "/stat.php?data=";
    url += envelope.data;
    url += "&md5=";
    url += envelope.md5;
    return FitField(std::move(url));
}

std::optional<std::string> BuildStatRequestText(const StatRequest& request) {
    std::string text = "action=stat&verify=";
    text += UpToZero(request.verify);
    text += "&type=";
    text += std::to_string(static_cast<int>(request.type));
    text += "&env=0&soft=";
    text += UpToZero(request.soft);
    text += "&softinstalltime=";
    text += UpToZero(request.softInstallTime);
    text += "&systeminstalltime=";
    text += UpToZero(request.systemInstallTime);
    text += "&mac=";
    text += UpToZero(request.mac);
    text += "&diskid=";
    text += UpToZero(request.diskId);
    text += "&channel=0&subchannel=0";
    return FitField(std::move(text));
}

}  // namespace zandor
