// Folders an installer must never take as its install folder, judged on the resolved path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zandor {

struct ProtectedFolders {
    std::u16string windows;                   // refused with everything below it
    std::vector<std::u16string> programFiles;  // refused themselves; sub-folders are the norm
    std::u16string profile;                    // the user profile's root, refused itself
};

// `resolved` is the full path as the system resolves it ("C:\Windows\..\.." is "C:\"). Refuses a
// drive root, the Windows folder and below, each Program Files folder and the profile root;
// letters compare without case and a trailing backslash does not count.
bool IsProtectedInstallFolder(std::u16string_view resolved, const ProtectedFolders& folders);

}  // namespace zandor
