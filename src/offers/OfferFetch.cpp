/*
 * Turns a location into the offer file's raw bytes, leaving the parsing to the caller.
 * FetchOfferFile sends http and https URLs to Download and takes anything else as a path for
 * ReadLocal. Both hold to OFFER_FILE_LIMIT and give none on failure, so a partial file is not
 * returned.
 */
#include "offers/OfferFetch.h"

#include <windows.h>

#include <curl/curl.h>

#include "frame/Handles.h"
#include "frame/Text.h"
#include "net/CurlGlobal.h"
#include "net/TransferGuard.h"
#include "frame/Wide.h"
#include "offers/OfferFile.h"

namespace zandor {
namespace {

// libcurl may call this many times per transfer. Returning less than it was handed makes
// curl_easy_perform fail, which Download turns into none.
size_t Collect(char* data, size_t size, size_t count, void* target) noexcept {
    auto* bytes = static_cast<std::string*>(target);
    const size_t length = size * count;
    // A file over the limit is refused whole, so the transfer stops as soon as it shows.
    if (bytes->size() + length > OFFER_FILE_LIMIT) return 0;
    bytes->append(data, length);
    return length;
}

bool IsHttpLocation(std::u16string_view location) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
        if (location.size() < scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size(); ++i) same = same && lower(location[i]) == scheme[i];
        if (same) return true;
    }
    return false;
}

std::optional<std::string> Download(std::u16string_view url) {
    for (char16_t c : url) {
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;  // the wire takes ASCII URLs only
    }
    if (!PrepareCurl()) return std::nullopt;
    UniqueCurl easy(curl_easy_init());
    if (!easy) return std::nullopt;
    const std::string address = ToUtf8(url);
    std::string bytes;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, OFFER_FETCH_LIMIT_S);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, OFFER_FETCH_LIMIT_S);
    // This refuses a size the server announces; Collect catches a body whose length was not known
    // beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(OFFER_FILE_LIMIT));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &bytes);
    TransferGuard guard;
    if (!guard.Attach(e, url)) return std::nullopt;
    if (curl_easy_perform(e) != CURLE_OK) return std::nullopt;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // By default curl counts an HTTP error as a completed transfer, so without this test a 404
    // page would be returned as the offer file.
    if (status != 200) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadLocal(std::u16string_view path) {
    const std::u16string name(path);
    UniqueFile file(CreateFileW(AsWide(name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(OFFER_FILE_LIMIT))
        return std::nullopt;
    // The limit keeps the size at 65536 or less, so the casts lose nothing. An empty file gives an
    // empty string, not none.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // A short read counts as failure; otherwise the zeros that filled the string would pass as
    // file content.
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> FetchOfferFile(std::u16string_view location) {
    if (location.empty()) return std::nullopt;
    return IsHttpLocation(location) ? Download(location) : ReadLocal(location);
}

}  // namespace zandor
