/*
 * Decides whether a resolved path is a folder that must not become the install folder. The check
 * tries the drive root, the Windows tree, the program folders and the profile in turn and stops at
 * the first match. It compares text only, so the caller has to resolve ".." and the like first.
 */
#include "install/FolderSafety.h"

namespace zandor {
namespace {

// Folds a to z only; other letters have to match exactly.
char16_t UpperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

std::u16string_view WithoutTrailingSlashes(std::u16string_view path) {
    while (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.remove_suffix(1);
    return path;
}

bool SameFolder(std::u16string_view a, std::u16string_view b) {
    a = WithoutTrailingSlashes(a);
    b = WithoutTrailingSlashes(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

bool IsSameOrBelow(std::u16string_view path, std::u16string_view folder) {
    folder = WithoutTrailingSlashes(folder);
    path = WithoutTrailingSlashes(path);
    // An empty `folder` matches nothing, so an unknown Windows folder refuses no path.
    if (folder.empty() || path.size() < folder.size()) return false;
    if (!SameFolder(path.substr(0, folder.size()), folder)) return false;
    // The next unit must be a backslash, or "C:\WindowsOld" would count as lying below
    // "C:\Windows".
    return path.size() == folder.size() || path[folder.size()] == u'\\';
}

}  // namespace

bool IsProtectedInstallFolder(std::u16string_view resolved, const ProtectedFolders& folders) {
    const std::u16string_view bare = WithoutTrailingSlashes(resolved);
    if (bare.size() <= 2) return true;  // "C:" or nothing: a drive root
    if (IsSameOrBelow(resolved, folders.windows)) return true;
    for (const std::u16string& programs : folders.programFiles) {
        if (!programs.empty() && SameFolder(resolved, programs)) return true;
    }
    return !folders.profile.empty() && SameFolder(resolved, folders.profile);
}

}  // namespace zandor
