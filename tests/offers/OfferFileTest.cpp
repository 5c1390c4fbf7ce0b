// The offer file and the offer walk. Files are small fixtures written here; what each keeps
// follows the file's rules (http(s) URL, bare file name, 32 hex digits), not the parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Text.h"
#include "offers/OfferFile.h"
#include "offers/OfferWalk.h"

using namespace zandor;

namespace {

// Thirty-two hex digits with letters in both cases, so a record built on it meets the digest rule
// and can show whether the parser changes letter case.
constexpr char MD5A[] = "0123456789abcdef0123456789ABCDEF";

// The values are pasted in without JSON escaping, so callers write the escapes themselves:
// "sub\\\\a.exe" in C++ becomes sub\\a.exe in the JSON text, which decodes to a single backslash.
// `extra` lands after the md5 value and must therefore begin with its own comma.
std::string Record(const std::string& name, const std::string& fileName, const std::string& url,
                   const std::string& md5, const std::string& extra = "") {
    return "{\"name\":\"" + name + "\",\"fileName\":\"" + fileName + "\",\"url\":\"" + url +
           "\",\"md5\":\"" + md5 + "\"" + extra + "}";
}

// Elements are joined as raw text and need not be objects, which lets a test slip a bare string
// into the list. An empty vector gives an empty offers array.
std::string File(const std::vector<std::string>& records) {
    std::string text = "{\"offers\":[";
    for (size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    return text + "]}";
}

TEST(OfferFile, GoodFileKeepsRecordsInOrder) {
    const auto records = ParseOfferFile(File({
        Record("Pic Tool", "pictool.exe", "https://offers.example.com/pictool.exe", MD5A,
               ",\"needCalculateMd5\":true"),
        Record("图片助手", "helper_1.2.exe", "http://127.0.0.1:8080/h.exe", MD5A),
        Record("Waived", "w.exe", "https://offers.example.com/w.exe", MD5A,
               ",\"needCalculateMd5\":false"),
    }));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].displayName, u"Pic Tool");
    EXPECT_EQ(records[0].fileName, u"pictool.exe");
    EXPECT_EQ(records[0].url, u"https://offers.example.com/pictool.exe");
    // The digest comes out with its letter case untouched, so code that compares it with a
    // computed one has to allow for both cases.
    EXPECT_EQ(records[0].expectedMd5, u"0123456789abcdef0123456789ABCDEF");
    EXPECT_TRUE(records[0].needCalculateMd5);
    // The UTF-8 bytes of the name must arrive as the matching UTF-16 units.
    EXPECT_EQ(records[1].displayName, u"图片助手");
    // A record that does not mention the check gets it: only the list can waive it.
    EXPECT_TRUE(records[1].needCalculateMd5);
    // Waiving the check only clears the flag; the record still needs an md5 and stays in the list.
    EXPECT_FALSE(records[2].needCalculateMd5);
}

TEST(OfferFile, RecordBreakingARuleIsDropped) {
    // A valid address shared by the cases that are not about the URL, so that the fault named in
    // `why` is the only reason to drop the record.
    const std::string url = "https://o.example.com/a.exe";
    const struct {
        const char* why;
        std::string record;
    } kCases[] = {
        {"no url", "{\"name\":\"A\",\"fileName\":\"a.exe\",\"md5\":\"" + std::string(MD5A) + "\"}"},
        {"no fileName", "{\"name\":\"A\",\"url\":\"" + url + "\",\"md5\":\"" + MD5A + "\"}"},
        {"no md5", "{\"name\":\"A\",\"fileName\":\"a.exe\",\"url\":\"" + url + "\"}"},
        {"no name", "{\"fileName\":\"a.exe\",\"url\":\"" + url + "\",\"md5\":\"" + MD5A + "\"}"},
        {"ftp url", Record("A", "a.exe", "ftp://o.example.com/a.exe", MD5A)},
        {"file url", Record("A", "a.exe", "file:///C:/a.exe", MD5A)},
        {"url without host", Record("A", "a.exe", "https:///a.exe", MD5A)},
        {"url with blank", Record("A", "a.exe", "https://o.example.com/a b.exe", MD5A)},
        {"parent folder", Record("A", "../evil.exe", url, MD5A)},
        {"dots alone", Record("A", "..", url, MD5A)},
        {"backslash", Record("A", "sub\\\\a.exe", url, MD5A)},
        {"slash", Record("A", "sub/a.exe", url, MD5A)},
        {"drive", Record("A", "C:a.exe", url, MD5A)},
        {"absolute", Record("A", "C:\\\\Windows\\\\a.exe", url, MD5A)},
        {"stream", Record("A", "a.exe:evil", url, MD5A)},
        {"device", Record("A", "CON.exe", url, MD5A)},
        {"device in lower case", Record("A", "lpt1", url, MD5A)},
        {"device, blank before the extension", Record("A", "nul .exe", url, MD5A)},
        {"port 0", Record("A", "COM0.exe", url, MD5A)},
        {"port with a superscript digit", Record("A", "LPT\\u00b2.exe", url, MD5A)},
        {"parent folder, Windows form", Record("A", "..\\\\x.exe", url, MD5A)},
        {"trailing dot", Record("A", "a.exe.", url, MD5A)},
        {"control character", Record("A", "a\\u0007.exe", url, MD5A)},
        {"right-to-left override in the file name", Record("A", "pic\\u202etxt.exe", url, MD5A)},
        {"right-to-left isolate in the file name", Record("A", "a\\u2067.exe", url, MD5A)},
        {"left-to-right mark in the file name", Record("A", "a\\u200e.exe", url, MD5A)},
        {"zero-width space in the file name", Record("A", "a\\u200b.exe", url, MD5A)},
        {"zero-width joiner in the file name", Record("A", "a\\u200d.exe", url, MD5A)},
        {"byte order mark in the file name", Record("A", "\\ufeffa.exe", url, MD5A)},
        {"right-to-left override in the name", Record("Photo\\u202eexe", "a.exe", url, MD5A)},
        {"zero-width space in the name", Record("Pho\\u200bto", "a.exe", url, MD5A)},
        {"word joiner in the name", Record("Pho\\u2060to", "a.exe", url, MD5A)},
        {"console input device", Record("A", "CONIN$", url, MD5A)},
        {"console output device, lower case", Record("A", "conout$.exe", url, MD5A)},
        {"empty file name", Record("A", "", url, MD5A)},
        {"md5 too short", Record("A", "a.exe", url, "0123456789abcdef")},
        {"md5 not hex", Record("A", "a.exe", url, "0123456789abcdef0123456789abcdeg")},
        {"name with line break", Record("A\\nB", "a.exe", url, MD5A)},
        {"name too long", Record(std::string(65, 'n'), "a.exe", url, MD5A)},
        {"flag not boolean", Record("A", "a.exe", url, MD5A, ",\"needCalculateMd5\":\"yes\"")},
        {"url as number", "{\"name\":\"A\",\"fileName\":\"a.exe\",\"url\":7,\"md5\":\"" + std::string(MD5A) + "\"}"},
        {"not an object", "\"a.exe\""},
    };
    const std::string good = Record("Good", "good.exe", url, MD5A);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        // The bad record goes first, so the parser has to step over it and carry on to reach the
        // good one. Finding exactly one record, good.exe, shows both that the bad one went and
        // that it did not cost the file its other offers.
        const auto records = ParseOfferFile(File({c.record, good}));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].fileName, u"good.exe");
    }
}

TEST(OfferFile, BadFileGivesNoOffers) {
    const std::string good = Record("A", "a.exe", "https://o.example.com/a.exe", MD5A);
    std::string oversize = File({good});
    // The blanks go in just before the closing brace, where JSON allows them. The text stays well
    // formed and ends up longer than the limit by the original file's length, so size alone can be
    // the reason for refusing it.
    oversize.insert(oversize.size() - 1, std::string(OFFER_FILE_LIMIT, ' '));
    // Unlike a bad record, each fault here must cost the whole file. Several texts carry the good
    // record intact, so a parser that kept what it had read before the fault would return one
    // offer and fail. In the "cut short" case, 40 characters end right after a.exe, before its
    // closing quote, so the text stops inside a string.
    const struct {
        const char* why;
        std::string text;
    } kCases[] = {
        {"empty", ""},
        {"not JSON", "offers: a.exe"},
        {"cut short", File({good}).substr(0, 40)},
        {"array at the root", "[" + good + "]"},
        {"offers not an array", "{\"offers\":" + good + "}"},
        {"two offers keys", "{\"offers\":[],\"offers\":[" + good + "]}"},
        {"text after the root", File({good}) + "x"},
        {"nesting", "{\"offers\":[" + std::string(5000, '[') + std::string(5000, ']') + "]}"},
        {"over 64 KiB", oversize},
        // Numbers read as `std::istringstream >> double` reads them: an overflow fails.
        {"number past the double range", "{\"offers\":[" + good + "],\"v\":-1e400}"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(ParseOfferFile(c.text).empty());
    }
    // ...and an underflow reads as zero.
    EXPECT_EQ(ParseOfferFile("{\"offers\":[" + good + "],\"v\":1e-400}").size(), 1u);
    // The limit itself is a file's last allowed size.
    std::string atLimit = File({good});
    // The size is read before the insertion, so a file of n characters gains limit - n blanks and
    // ends at exactly the limit.
    atLimit.insert(atLimit.size() - 1, std::string(OFFER_FILE_LIMIT - atLimit.size(), ' '));
    EXPECT_EQ(ParseOfferFile(atLimit).size(), 1u);
}

// Builds three records despite the name. The third is there so that a walk going past the second
// position would have something to find.
RecSoftConfig TwoOffers() {
    RecSoftConfig config;
    std::vector<RecSoftInfo> records(3);
    const char16_t* names[] = {u"First", u"Second", u"Third"};
    for (size_t i = 0; i < 3; ++i) {
        records[i].displayName = names[i];
        records[i].url = u"https://o.example.com/" + std::u16string(names[i]);
    }
    config.Replace(records);
    return config;
}

// The walk of the offer exports: index in, the offer and the index out.
TEST(OfferWalk, SkipsTheFirstUnchosenOfferAndNeverTheThird) {
    // `first`, `second` and `third` are the answers given for positions 0, 1 and 2. With only the
    // second chosen, a walk from 0 is refused there, moves to 1 and returns "Second" with index 1.
    // With neither chosen it also stops at 1, without an offer, although the third would have said
    // yes. Starting at 1 it does not turn back to a chosen first.
    const struct {
        const char* why;
        int index;
        bool first, second, third;
        const char16_t* want;  // null: no offer
        int indexAfter;
        size_t records;
    } kCases[] = {
        {"first chosen", 0, true, false, false, u"First", 0, 3},
        {"second chosen only", 0, false, true, false, u"Second", 1, 3},
        {"neither chosen", 0, false, false, true, nullptr, 1, 3},
        {"at the second, unchosen", 1, true, false, true, nullptr, 1, 3},
        {"past the two positions", 2, true, true, true, nullptr, 2, 3},
        {"empty list", 0, true, true, true, nullptr, 0, 0},
        {"one record, second position", 1, true, true, true, nullptr, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        RecSoftConfig config = TwoOffers();
        // An empty list must give no offer and leave the index at 0, even though each position
        // counts as chosen.
        if (c.records == 0) config.Replace({});
        if (c.records == 1) {
            RecSoftInfo only;
            only.displayName = u"First";
            config.Replace({only});
        }
        std::vector<int> asked;
        // A copy, because the walk moves the index it is given and the table row is const.
        int index = c.index;
        const auto offer = SelectCurrRecSoft(
            index, config,
            [&](int i) {
                // Noted before answering, so positions that were asked about and refused are
                // checked below as well.
                asked.push_back(i);
                return i == 0 ? c.first : i == 1 ? c.second : c.third;
            },
            [](std::u16string_view) {});
        if (c.want) {
            // Stops the test here when there is no offer, since the next line dereferences it.
            ASSERT_TRUE(offer);
            EXPECT_EQ(offer->displayName, c.want);
        } else {
            EXPECT_FALSE(offer);
        }
        EXPECT_EQ(index, c.indexAfter);
        // Positions count from 0 but the message numbers from 1, so position 0 is reported as
        // ckRecSoft1.
        for (int i : asked) EXPECT_LT(i, REC_SOFT_NUMS) << "asked about ckRecSoft" << i + 1;
    }
}

}  // namespace
