/*
 * Asks Windows for the folders an install must not take over and for the full form of a typed
 * path. A folder the system cannot name becomes an empty string; such entries are left out of the
 * Program Files list, while the Windows and profile fields stay empty. The same folder may be
 * listed twice, because several sources can give the same answer. Nothing is cached, so each call
 * reads the current state.
 */
#include "install/SystemFolderList.h"

#include <windows.h>

#include <shlobj.h>

#include "frame/Wide.h"

namespace zandor {
namespace {

std::u16string SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // The last argument is FALSE so that asking for a folder never creates it.
    if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) return {};
    return std::u16string(FromWide(path));
}

std::u16string Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // Zero means unset or empty. When the buffer is too small the result is the size needed, so a
    // value of MAX_PATH or more means there is no usable text in it.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::u16string(FromWide(value, length));
}

}  // namespace

ProtectedFolders SystemProtectedFolders() {
    ProtectedFolders folders;
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.windows.assign(FromWide(windows, length));
    // A 32-bit process on 64-bit Windows sees the 64-bit folder only through ProgramW6432.
    for (std::u16string programs : {SpecialFolder(CSIDL_PROGRAM_FILES), SpecialFolder(CSIDL_PROGRAM_FILESX86),
                                    Environment(L"ProgramW6432"), Environment(L"ProgramFiles")}) {
        if (!programs.empty()) folders.programFiles.push_back(std::move(programs));
    }
    folders.profile = SpecialFolder(CSIDL_PROFILE);
    return folders;
}

std::optional<std::u16string> ResolveFullPath(std::u16string_view path) {
    const std::u16string text(path);
    std::u16string full(MAX_PATH, u'\0');
    // The first try has room for 260 characters. A 300-character result reports 301, null
    // included; the buffer grows to 301 and the second try returns 300, which fits. If the result
    // outgrows the buffer again, the function gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFullPathNameW(AsWide(text), static_cast<DWORD>(full.size()),
                                              AsWide(full.data()), nullptr);
        if (length == 0) return std::nullopt;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, u'\0');
    }
    return std::nullopt;
}

}  // namespace zandor
