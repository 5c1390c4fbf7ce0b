// Portable path and name rules of the shell utilities. No platform header.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zandor {

// Text before the last backslash (a trailing one ignored); `path` itself if that is <= 3 units.
std::u16string ParentFolderOf(std::u16string_view path);

// First "<text before last dot>N.tmp" that `exists` denies and `capacity` units hold; or empty.
std::u16string FirstFreeRenameName(std::u16string_view path,
                                   const std::function<bool(const std::u16string&)>& exists,
                                   size_t capacity);

// The whole text between the last "_" and the last ".exe" if it reads as a number > 0, else "8".
std::u16string UserIdFromModulePath(std::u16string_view path);

// Under 260 units, no wildcard, no "." or "..", below a drive or share root: safe to wipe.
bool IsDeletablePath(std::u16string_view path);

}  // namespace zandor
