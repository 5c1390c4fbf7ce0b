/*
 * Works out the install folder's text: the default folder, the box text with its sub-folder, the
 * shape and length checks and the chain of folders to create. It also computes the progress
 * percentage and recognises a silent installer by its file name. All of it is string and number
 * work without shared state, so a result says nothing about what exists on disk.
 */
#include "install/FolderRules.h"

#include <limits>

#include "frame/ProductProfile.h"

namespace zandor {
namespace {

constexpr char16_t INSTALL_FOLDER_NAME[] = u"" ZANDOR_PROFILE_INSTALL_FOLDER;
constexpr size_t SHELL_PATH_UNITS = 260;  // the shell's MAX_PATH, terminator included
constexpr size_t SHORTEST_REFUSED = 14;

char16_t UpperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

std::u16string DefaultInstallFolder(std::u16string_view programFolder) {
    std::u16string folder(programFolder);
    if (folder.empty() || folder.back() != u'\\') folder += u'\\';
    return folder + INSTALL_FOLDER_NAME;
}

std::optional<std::u16string> AppendFolderName(std::u16string_view base, std::u16string_view more) {
    while (!more.empty() && more.front() == u'\\') more.remove_prefix(1);
    std::u16string joined(base);
    // The separator is added only between two non-empty parts: "D:" and "App" give "D:\App", as do
    // "D:\" and "App". An empty `more` returns `base` as it is.
    if (!joined.empty() && !more.empty() && joined.back() != u'\\') joined += u'\\';
    joined += more;
    // The terminator needs one of the 260 units, so 259 is the longest result.
    if (joined.size() >= SHELL_PATH_UNITS) return std::nullopt;
    return joined;
}

std::u16string ComposeInstallFolder(std::u16string_view boxText, std::u16string_view subFolder,
                                    size_t capacity) {
    if (capacity == 0) return {};
    // Cutting to `capacity` - 1 leaves room for the terminator; the joined path below must pass
    // the same limit or the sub-folder is left out.
    std::u16string folder(boxText.substr(0, capacity - 1));
    if (!subFolder.empty()) {
        // The shell leaves the path as it was when the join does not fit.
        if (auto joined = AppendFolderName(folder, subFolder); joined && joined->size() < capacity)
            folder = std::move(*joined);
    }
    // HasDriveShape compares the drive letter exactly, so "d:\App" has to become "D:\App" to match
    // a list of capitals.
    if (!folder.empty()) folder[0] = UpperAscii(folder[0]);
    return folder;
}

bool HasDriveShape(std::u16string_view folder, std::u16string_view driveLetters) {
    return folder.size() >= 3 && driveLetters.find(folder[0]) != std::u16string_view::npos &&
           folder[1] == u':' && folder[2] == u'\\';
}

bool IsLongEnoughForInstall(std::u16string_view folder) {
    return folder.size() > SHORTEST_REFUSED;
}

std::vector<std::u16string> FolderChain(std::u16string_view path) {
    std::u16string text(path);
    // The added backslash lets the loop emit the last folder like the others. The backslash at
    // index 0 is skipped, so an empty path gives an empty chain.
    if (text.empty() || text.back() != u'\\') text += u'\\';
    std::vector<std::u16string> chain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i > 0) chain.push_back(text.substr(0, i));
    }
    return chain;
}

std::optional<int32_t> ProgressPercent(uint32_t done, uint32_t total) {
    if (total == 0) return std::nullopt;
    // The division rounds down, 1 of 3 giving 33, and a `done` above `total` goes past 100: 3 of 2
    // gives 150.
    const uint64_t percent = static_cast<uint64_t>(done) * 100u / total;
    const auto most = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(percent > most ? most : percent);
}

std::u16string UpperFileName(std::u16string_view modulePath) {
    const size_t slash = modulePath.rfind(u'\\');
    std::u16string name(slash == std::u16string_view::npos ? modulePath
                                                            : modulePath.substr(slash + 1));
    for (char16_t& c : name) c = UpperAscii(c);
    return name;
}

bool IsSilentFileName(std::u16string_view modulePath) {
    // "C:\_silent\Setup.exe" is not silent, because the folders are gone before the search;
    // "setup_silent.exe" is.
    return UpperFileName(modulePath).find(u"_SILENT") != std::u16string::npos;
}

}  // namespace zandor
