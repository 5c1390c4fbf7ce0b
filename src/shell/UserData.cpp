/*
 * Finds the host's executable path and keeps one user id in an ini file under the user's
 * application data. Saving expands the folder path, creates the two folder levels in order, and
 * writes only if no id is there yet; if a folder cannot be made, it stops without a report.
 */
#include "shell/UserData.h"

#include <windows.h>

#include <array>

#include "frame/ProductProfile.h"
#include "frame/Wide.h"

namespace zandor {
namespace {

constexpr size_t MODULE_FIELD_UNITS = 1024;
constexpr wchar_t SECTION[] = L"" ZANDOR_PROFILE_USER_DATA_SECTION;
constexpr wchar_t KEY[] = L"UserId";

// One level only: a missing parent makes the whole path unusable.
bool EnsureFolder(const std::u16string& folder) {
    if (GetFileAttributesW(AsWide(folder)) != INVALID_FILE_ATTRIBUTES) return true;
    return CreateDirectoryW(AsWide(folder), nullptr) != FALSE;
}

}  // namespace

std::u16string ExpandEnvPath(std::u16string_view text) {
    const std::u16string source(text);
    if (source.find(u'%') == std::u16string::npos) return source;
    const DWORD needed = ExpandEnvironmentStringsW(AsWide(source), nullptr, 0);
    if (needed == 0) return source;
    std::u16string expanded(static_cast<size_t>(needed) + 2, u'\0');
    const DWORD written = ExpandEnvironmentStringsW(
        AsWide(source), AsWide(expanded.data()), needed + 1);
    if (written == 0 || written > needed) return source;
    expanded.resize(std::char_traits<char16_t>::length(expanded.c_str()));
    return expanded;
}

std::u16string HostExecutablePath() {
    std::array<wchar_t, MODULE_FIELD_UNITS> field{};
    const DWORD length =
        GetModuleFileNameW(nullptr, field.data(), static_cast<DWORD>(field.size()));
    // A path that was cut is reported as a length equal to the field size, so 1023 units is the
    // longest accepted.
    if (length == 0 || length >= field.size()) return {};
    return std::u16string(FromWide(field.data(), length));
}

void SaveUserIdOnce(std::u16string_view userId) {
    std::u16string folder = ExpandEnvPath(u"%appdata%\\" ZANDOR_PROFILE_USER_DATA_FOLDER "\\");
    if (!EnsureFolder(folder)) return;
    folder += u"userdata\\";
    if (!EnsureFolder(folder)) return;
    const std::u16string file = folder + u"userdata.ini";
    // The default of -1 marks a missing key; a stored 0 or any positive id reads differently and
    // is kept.
    if (GetPrivateProfileIntW(SECTION, KEY, -1, AsWide(file)) != static_cast<UINT>(-1)) return;
    const std::u16string value(userId);
    WritePrivateProfileStringW(SECTION, KEY, AsWide(value), AsWide(file));
}

}  // namespace zandor
