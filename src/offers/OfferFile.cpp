#include "offers/OfferFile.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "frame/Text.h"

namespace zandor {
namespace {

constexpr size_t TEXT_LIMIT = 1023;  // texts reach the script through 1024-unit fields
constexpr size_t NAME_LIMIT = 64;    // a label and the status line must stay readable
constexpr size_t FILE_NAME_LIMIT = 259;
constexpr size_t MD5_DIGITS = 32;

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Upper(text[i]) != Upper(prefix[i])) return false;
    }
    return true;
}

// Windows opens the device whatever extension follows and however many blanks end the stem
// ("nul .exe"); the ports also count from 0 and with the superscripts 1 to 3.
bool IsReservedDeviceName(std::u16string_view name) {
    std::u16string stem(name.substr(0, name.find(u'.')));
    while (!stem.empty() && stem.back() == u' ') stem.pop_back();
    for (char16_t& c : stem) c = Upper(c);
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (stem == device) return true;
    }
    if (stem.size() != 4 || (stem.rfind(u"COM", 0) != 0 && stem.rfind(u"LPT", 0) != 0))
        return false;
    const char16_t digit = stem[3];
    return (digit >= u'0' && digit <= u'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// Controls, and the marks that reorder or hide text: "pic\u202Etxt.exe" shows as "picexe.txt".
bool IsHiddenOrControl(char16_t c) {
    return c < 0x20 || c == 0x7F || c == 0xFFFD || c == 0x00AD || c == 0x061C || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

bool IsDisplayName(std::u16string_view name) {
    if (name.empty() || name.size() > NAME_LIMIT) return false;
    for (char16_t c : name) {
        if (IsHiddenOrControl(c)) return false;
    }
    return true;
}

bool IsMd5Text(std::u16string_view text) {
    if (text.size() != MD5_DIGITS) return false;
    for (char16_t c : text) {
        if (!IsHex(c)) return false;
    }
    return true;
}

std::optional<std::u16string> TextMember(const Json::Value& record, const char* key) {
    const Json::Value& value = record[key];
    if (!value.isString()) return std::nullopt;
    std::u16string text = FromUtf8(value.asString());
    if (text.size() > TEXT_LIMIT) return std::nullopt;
    return text;
}

std::optional<RecSoftInfo> ReadRecord(const Json::Value& record) {
    if (!record.isObject()) return std::nullopt;
    auto name = TextMember(record, "name");
    auto fileName = TextMember(record, "fileName");
    auto url = TextMember(record, "url");
    auto md5 = TextMember(record, "md5");
    if (!name || !IsDisplayName(*name) || !fileName || !IsSafeOfferFileName(*fileName) || !url ||
        !IsOfferUrl(*url) || !md5 || !IsMd5Text(*md5)) {
        return std::nullopt;
    }
    RecSoftInfo info;
    info.needCalculateMd5 = true;  // only the list can waive the check, and only explicitly
    const Json::Value& flag = record["needCalculateMd5"];
    if (!flag.isNull()) {
        if (!flag.isBool()) return std::nullopt;
        info.needCalculateMd5 = flag.asBool();
    }
    info.displayName = std::move(*name);
    info.fileName = std::move(*fileName);
    info.url = std::move(*url);
    info.expectedMd5 = std::move(*md5);
    return info;
}

}  // namespace

bool IsSafeOfferFileName(std::u16string_view name) {
    if (name.empty() || name.size() > FILE_NAME_LIMIT) return false;
    if (name.find(u"..") != std::u16string_view::npos) return false;
    for (char16_t c : name) {
        if (IsHiddenOrControl(c)) return false;
        if (std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
    }
    // The system drops a trailing dot or blank, so the file would get another name.
    if (name.back() == u'.' || name.back() == u' ') return false;
    return !IsReservedDeviceName(name);
}

bool IsOfferUrl(std::u16string_view url) {
    size_t host = 0;
    if (StartsWithNoCase(url, u"http://")) {
        host = 7;
    } else if (StartsWithNoCase(url, u"https://")) {
        host = 8;
    } else {
        return false;
    }
    if (url.size() <= host || url[host] == u'/' || url[host] == u'?' || url[host] == u'#')
        return false;
    for (char16_t c : url) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

std::vector<RecSoftInfo> ParseOfferFile(std::string_view bytes) {
    std::vector<RecSoftInfo> records;
    if (bytes.size() > OFFER_FILE_LIMIT) return records;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["strictRoot"] = true;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    builder["stackLimit"] = 16;  // nesting deep enough to hurt is not an offer file
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        // No error text: JsonCpp 1.9.5 reads one byte past the end while it places an error
        // after a final carriage return.
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, nullptr))
            return records;
    } catch (const std::exception&) {
        return records;  // JsonCpp throws when the nesting passes stackLimit
    }
    if (!root.isObject()) return records;
    const Json::Value& offers = static_cast<const Json::Value&>(root)["offers"];
    if (!offers.isArray()) return records;
    for (const Json::Value& entry : offers) {
        if (auto info = ReadRecord(entry)) records.push_back(std::move(*info));
    }
    return records;
}

}  // namespace zandor
