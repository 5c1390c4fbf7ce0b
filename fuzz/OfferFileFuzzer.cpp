// ParseOfferFile on any bytes. Every record kept obeys the rules written out here from the
// format (a bare Windows file name, an http(s) URL of printable ASCII, 32 hex digits, a short
// printable name), and the two public checks equal those rules on the input read as units.
// Nothing kept outgrows the file: no more records than objects, no more text units than bytes;
// unescaped, each text stands in the file as it is; and the records written back out as an
// offer file parse to the same records in the same order.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frame/Text.h"
#include "offers/OfferFile.h"

namespace {

using namespace zandor;

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Units that draw nothing or reorder what follows: soft hyphen, Arabic letter mark, Mongolian
// vowel separator, zero-width spaces and joiners, direction marks, embeddings and overrides,
// word joiner and the isolates, the byte-order mark.
struct UnitRange {
    char16_t first, last;
};
constexpr UnitRange kHiddenUnits[] = {{0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E},
                                      {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},
                                      {0xFEFF, 0xFEFF}};

bool PrintableUnits(std::u16string_view text) {
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
        for (const UnitRange& r : kHiddenUnits) {
            if (c >= r.first && c <= r.last) return false;
        }
    }
    return true;
}

// Windows opens a device, not a file, for these names, whatever follows the first dot and
// however many blanks end the stem; COM and LPT take 0 to 9 and the superscripts 1 to 3.
bool NamesDevice(std::u16string_view name) {
    std::u16string stem(name.substr(0, name.find(u'.')));
    while (!stem.empty() && stem.back() == u' ') stem.pop_back();
    for (char16_t& c : stem) c = Upper(c);
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL") return true;
    if (stem == u"CONIN$" || stem == u"CONOUT$") return true;  // the console's own devices
    if (stem.size() != 4 || (stem.compare(0, 3, u"COM") != 0 && stem.compare(0, 3, u"LPT") != 0))
        return false;
    const char16_t digit = stem[3];
    return (digit >= u'0' && digit <= u'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

bool ModelBareName(std::u16string_view name) {
    if (name.empty() || name.size() > 259 || !PrintableUnits(name)) return false;
    if (name.find_first_of(u"\\/:*?\"<>|") != std::u16string_view::npos) return false;
    if (name.find(u"..") != std::u16string_view::npos) return false;
    if (name.back() == u'.' || name.back() == u' ') return false;
    return !NamesDevice(name);
}

bool ModelUrl(std::u16string_view url) {
    std::u16string head(url.substr(0, 8));
    for (char16_t& c : head) c = Upper(c);
    size_t host = 0;
    if (head.compare(0, 7, u"HTTP://") == 0) host = 7;
    if (head == u"HTTPS://") host = 8;
    if (host == 0 || url.size() == host) return false;
    if (url[host] == u'/' || url[host] == u'?' || url[host] == u'#') return false;
    for (char16_t c : url) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}

bool ModelMd5(std::u16string_view md5) {
    return md5.size() == 32 &&
           md5.find_first_not_of(u"0123456789abcdefABCDEF") == std::u16string_view::npos;
}

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string WriteOfferFile(const std::vector<RecSoftInfo>& records) {
    std::string out = "{\"offers\":[";
    for (size_t i = 0; i < records.size(); ++i) {
        const RecSoftInfo& r = records[i];
        out += (i ? ",{" : "{");
        out += "\"name\":" + JsonString(r.displayName) + ",\"fileName\":" + JsonString(r.fileName) +
               ",\"url\":" + JsonString(r.url) + ",\"md5\":" + JsonString(r.expectedMd5) +
               ",\"needCalculateMd5\":" + (r.needCalculateMd5 ? "true" : "false") + "}";
    }
    return out + "]}";
}

bool Same(const RecSoftInfo& a, const RecSoftInfo& b) {
    return a.needCalculateMd5 == b.needCalculateMd5 && a.fileName == b.fileName && a.url == b.url &&
           a.expectedMd5 == b.expectedMd5 && a.displayName == b.displayName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);

    const fuzz::ExactUnits units(fuzz::UnitsFromBytes(bytes));
    FUZZ_CHECK(IsSafeOfferFileName(units.view()) == ModelBareName(units.view()));
    FUZZ_CHECK(IsOfferUrl(units.view()) == ModelUrl(units.view()));

    const std::vector<RecSoftInfo> records = ParseOfferFile(bytes);
    if (records.empty()) return 0;
    size_t objects = 0;
    for (char c : bytes) objects += c == '{';
    FUZZ_CHECK(records.size() < objects);  // the root is an object too
    const bool escaped = bytes.find('\\') != std::string_view::npos;
    size_t units_kept = 0;
    for (const RecSoftInfo& r : records) {
        FUZZ_CHECK(!r.displayName.empty() && r.displayName.size() <= 64 &&
                   PrintableUnits(r.displayName));
        FUZZ_CHECK(ModelBareName(r.fileName));
        FUZZ_CHECK(ModelUrl(r.url));
        FUZZ_CHECK(ModelMd5(r.expectedMd5));
        units_kept += r.displayName.size() + r.fileName.size() + r.url.size() + r.expectedMd5.size();
        if (!escaped) {
            for (const std::u16string* text : {&r.displayName, &r.fileName, &r.url, &r.expectedMd5})
                FUZZ_CHECK(bytes.find(ToUtf8(*text)) != std::string_view::npos);
        }
    }
    FUZZ_CHECK(units_kept <= size);

    const std::string again = WriteOfferFile(records);
    if (again.size() <= OFFER_FILE_LIMIT) {
        const std::vector<RecSoftInfo> reread = ParseOfferFile(again);
        FUZZ_CHECK(reread.size() == records.size());
        for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(Same(reread[i], records[i]));
    }
    return 0;
}
