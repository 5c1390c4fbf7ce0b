/*
 * Splits tagged text into styled runs in one pass, with a stack of open tags supplying the style.
 * Characters gather in a pending buffer that is flushed before a tag changes the stack, so a run
 * carries the tags that were open while its text was read. A tag error gives up the whole text,
 * with no partial result.
 */
#include "ui/HtmlText.h"

#include "frame/Text.h"

namespace zandor::ui {
namespace {

// Deeper nesting than this is not a skin but an attack on the stack of open tags.
constexpr size_t kMaxOpenTags = 16;

struct OpenTag {
    char16_t name;
    std::optional<Color> color;
};

}  // namespace

std::optional<std::vector<TextRun>> ParseHtmlText(std::u16string_view text) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    std::u16string pending;

    auto flush = [&] {
        // Tags that touch, as in "<u></u>", add no empty run.
        if (pending.empty()) return;
        TextRun run;
        run.text = std::move(pending);
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        pending.clear();
        for (const auto& tag : open) {
            if (tag.name == u'u') run.underline = true;
            if (tag.name == u'c') run.color = tag.color;  // the innermost colour wins
        }
        runs.push_back(std::move(run));
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'<') {
            pending += text[i++];
            continue;
        }
        const size_t close = text.find(u'>', i);
        if (close == std::u16string_view::npos) return std::nullopt;
        std::u16string_view tag = text.substr(i + 1, close - i - 1);
        i = close + 1;
        flush();
        if (!tag.empty() && tag.front() == u'/') {
            tag.remove_prefix(1);
            // Tags must close in reverse order of opening: "<u><c #FF0000>x</u>" fails because c
            // is on top.
            if (tag.size() != 1 || open.empty() || open.back().name != tag.front()) {
                return std::nullopt;
            }
            open.pop_back();
            continue;
        }
        if (open.size() == kMaxOpenTags) return std::nullopt;
        if (tag == u"u") {
            open.push_back({u'u', std::nullopt});
        } else if (tag.size() > 2 && tag[0] == u'c' && tag[1] == u' ') {
            // For "<c #FF0000>" the tag is "c #FF0000", and "#FF0000" is what gets parsed.
            const auto color = ParseTagColor(ToUtf8(tag.substr(2)));
            if (!color) return std::nullopt;
            open.push_back({u'c', color});
        } else {
            return std::nullopt;
        }
    }
    if (!open.empty()) return std::nullopt;
    flush();
    return runs;
}

}  // namespace zandor::ui
