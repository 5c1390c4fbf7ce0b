/*
 * Works on path text alone: it finds parent folders, picks temp names, reads a user id out of an
 * executable's path and refuses paths that name too much to delete. The functions share no state
 * and can be called in any order. What the disk holds comes in through the exists callback, so no
 * file is touched here. Input that does not fit a rule gets a plain fallback: the input itself, an
 * empty text, a default id or false.
 */
#include "shell/PathRules.h"

#include <cstdint>
#include <limits>

#include "frame/Text.h"

namespace zandor {
namespace {

constexpr std::u16string_view DEFAULT_USER_ID = u"8";
constexpr size_t DELETE_FIELD_UNITS = 260;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// What C's wcstol gives, reduced to its sign: saturation keeps a long run of digits positive.
bool ReadsAsPositiveDecimal(std::u16string_view text) {
    // Blanks, then one optional sign, then digits up to the first other character: " +007x" counts
    // as positive, while "000", "-5" and "x7" do not.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool nonZero = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (text[i] != u'0') nonZero = true;
    }
    return nonZero && !negative;
}

}  // namespace

std::u16string ParentFolderOf(std::u16string_view path) {
    std::u16string_view s = path;
    if (!s.empty() && s.back() == u'\\') s.remove_suffix(1);
    const size_t slash = s.rfind(u'\\');
    if (slash != std::u16string_view::npos) s = s.substr(0, slash);
    return std::u16string(s.size() > 3 ? s : path);
}

std::u16string FirstFreeRenameName(std::u16string_view path,
                                   const std::function<bool(const std::u16string&)>& exists,
                                   size_t capacity) {
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    const std::u16string_view stem = path.substr(0, dot);
    for (int32_t n = 1; n > 0 && n < std::numeric_limits<int32_t>::max(); ++n) {
        // C:\a\lib.dll tries C:\a\lib1.tmp, then C:\a\lib2.tmp; the first needs a capacity of 14,
        // terminator included.
        std::u16string candidate(stem);
        candidate += ToDecimal(n);
        candidate += u".tmp";
        // A cut name would name some other file; larger numbers are only longer.
        if (candidate.size() + 1 > capacity) return {};
        if (!exists(candidate)) return candidate;
    }
    return {};
}

std::u16string UserIdFromModulePath(std::u16string_view path) {
    const size_t underscore = path.rfind(u'_');
    const size_t exe = path.rfind(u".exe");
    if (underscore == std::u16string_view::npos || exe == std::u16string_view::npos ||
        underscore >= exe) {
        return std::u16string(DEFAULT_USER_ID);
    }
    // setup_1024.exe gives "1024". With C:\my_dir\setup.exe the last underscore sits in the folder
    // name, the text between is "dir\setup", and the default id is used.
    const std::u16string_view id = path.substr(underscore + 1, exe - underscore - 1);
    return std::u16string(ReadsAsPositiveDecimal(id) ? id : DEFAULT_USER_ID);
}

bool IsDeletablePath(std::u16string_view path) {
    if (path.empty() || path.size() >= DELETE_FIELD_UNITS) return false;
    if (path.find_first_of(u"*?") != std::u16string_view::npos) return false;

    // Components after the root; "." and ".." would let a plain-looking path name a root.
    std::u16string_view rest = path;
    if (rest.substr(0, 4) == u"\\\\?\\" || rest.substr(0, 4) == u"\\\\.\\") rest.remove_prefix(4);
    size_t skipRootComponents = 0;
    if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == u':') {
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        skipRootComponents = 2;  // \\server\share
    }
    size_t components = 0;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::u16string_view part = rest.substr(start, end - start);
        if (part == u"." || part == u"..") return false;
        if (!part.empty()) ++components;
        start = end + 1;
    }
    return components > skipRootComponents;
}

}  // namespace zandor
