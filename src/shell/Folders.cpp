/*
 * Wraps Windows shell calls for special folders, path joining, deletion, drive letters and
 * temporary rename names. The functions share no state and need no order of calls. A failed folder
 * lookup or join gives none, a failed delete false, and a failed drive query an empty string.
 */
#include "shell/Folders.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <vector>

#include "frame/Text.h"
#include "frame/Wide.h"
#include "shell/PathRules.h"

namespace zandor {
namespace {

constexpr size_t PATH_FIELD_UNITS = 1024;
constexpr size_t RENAME_FIELD_UNITS = 1024;
constexpr size_t DRIVE_FIELD_UNITS = 100;
constexpr size_t DELETE_FIELD_UNITS = 260;
// No FOF_ALLOWUNDO here, so what is deleted does not go to the Recycle Bin.
constexpr FILEOP_FLAGS SILENT_DELETE_FLAGS =
    FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;

}  // namespace

// The final TRUE makes Windows create the folder if it does not exist yet.
std::optional<std::u16string> SpecialFolder(int csidl) {
    std::array<wchar_t, MAX_PATH> field{};
    if (!SHGetSpecialFolderPathW(nullptr, field.data(), csidl, TRUE)) return std::nullopt;
    return std::u16string(FromWide(field.data()));
}

std::optional<std::u16string> AppendPath(std::u16string_view base, std::u16string_view more) {
    // At most 1023 units pass, which leaves one zero to end the text PathAppendW reads.
    if (base.size() >= PATH_FIELD_UNITS) return std::nullopt;
    std::array<wchar_t, PATH_FIELD_UNITS> field{};
    base.copy(AsUtf16(field.data()), base.size());
    const std::u16string tail(more);
    // The shell joins within MAX_PATH; the larger field only leaves room for the input.
    if (!PathAppendW(field.data(), AsWide(tail))) return std::nullopt;
    return std::u16string(FromWide(field.data()));
}

bool DeletePathSilently(std::u16string_view path) {
    if (!IsDeletablePath(path)) return false;
    // The source list ends with an empty text: two zeros after the path.
    std::array<wchar_t, DELETE_FIELD_UNITS + 1> field{};
    path.copy(AsUtf16(field.data()), path.size());
    SHFILEOPSTRUCTW request{};
    request.wFunc = FO_DELETE;
    request.pFrom = field.data();
    request.fFlags = SILENT_DELETE_FLAGS;
    return SHFileOperationW(&request) == 0;
}

std::u16string GetLogicalDriveLetters() {
    // 26 roots need 105 units; the usual 100-unit field would come back empty past 24.
    std::vector<wchar_t> field(DRIVE_FIELD_UNITS, L'\0');
    for (int attempt = 0;; ++attempt) {
        const DWORD needed =
            GetLogicalDriveStringsW(static_cast<DWORD>(field.size()), field.data());
        if (needed == 0) return {};
        // On success the count leaves out the last zero; when the field is too small it includes
        // it. With 26 drives the first call returns 105, the field grows to 106, and the second
        // returns 104. Drives can appear between calls, hence the retries, four calls at most.
        if (needed < field.size()) break;
        if (attempt == 3) return {};
        field.assign(static_cast<size_t>(needed) + 1, L'\0');
    }
    std::u16string letters;
    // Roots lie end to end, each closed by a zero, and an empty one ends the list: "C:\" and "D:\"
    // give "CD".
    for (const wchar_t* root = field.data(); *root; root += wcslen(root) + 1) {
        letters += static_cast<char16_t>(root[0]);
    }
    return letters;
}

std::u16string MakeRenameTempName(std::u16string_view path) {
    return FirstFreeRenameName(
        path, [](const std::u16string& name) { return PathFileExistsW(AsWide(name)) != FALSE; },
        RENAME_FIELD_UNITS);
}

}  // namespace zandor
