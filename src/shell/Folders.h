// Special folders, path joining and the file operations shared with other areas.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zandor {

// SHGetSpecialFolderPathW with the create flag; none when the system cannot resolve it.
std::optional<std::u16string> SpecialFolder(int csidl);

// PathAppendW in a 1024-unit field; none when the shell refuses the join.
std::optional<std::u16string> AppendPath(std::u16string_view base, std::u16string_view more);

// Permanent, silent delete of a file or folder tree; false on failure or a refused path.
bool DeletePathSilently(std::u16string_view path);

// One letter per logical drive root, in the system's order.
std::u16string GetLogicalDriveLetters();

// The first free "<stem>N.tmp" for RenameFile; empty when there is none.
std::u16string MakeRenameTempName(std::u16string_view path);

}  // namespace zandor
