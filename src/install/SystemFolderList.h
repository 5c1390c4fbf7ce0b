// The running system's side of the install-folder check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "install/FolderSafety.h"

namespace zandor {

// The Windows folder, every Program Files folder the process can name and the profile root.
ProtectedFolders SystemProtectedFolders();

// The full path as the system resolves it (GetFullPathNameW); none when it cannot.
std::optional<std::u16string> ResolveFullPath(std::u16string_view path);

}  // namespace zandor
