// The install folder's rules, free of any platform call so they are tested natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

// The folder the path box starts with, from the system's program folder.
std::u16string DefaultInstallFolder(std::u16string_view programFolder);

// The shell's path-append rule for a plain name: one backslash between, leading ones of `more`
// dropped; none when the result would not fit the shell's 260-unit path.
std::optional<std::u16string> AppendFolderName(std::u16string_view base, std::u16string_view more);

// What the window calls its install folder: the box text cut to `capacity` - 1 units, the
// sub-folder appended when it fits, and the first letter upper-cased.
std::u16string ComposeInstallFolder(std::u16string_view boxText, std::u16string_view subFolder,
                                    size_t capacity);

// "X:\" with X one of `driveLetters`, compared exactly.
bool HasDriveShape(std::u16string_view folder, std::u16string_view driveLetters);

// Folders of 14 units or fewer (a drive root, "C:\RozidUri") are never install folders.
bool IsLongEnoughForInstall(std::u16string_view folder);

// The folders to create, outermost first: "D:\A\B" gives "D:", "D:\A", "D:\A\B".
std::vector<std::u16string> FolderChain(std::u16string_view path);

// done x 100 / total in 64 bits, saturated to the bar's int; none for a total of 0.
std::optional<int32_t> ProgressPercent(uint32_t done, uint32_t total);

// The part after the last backslash, letters a to z upper-cased.
std::u16string UpperFileName(std::u16string_view modulePath);
// Whether the installer's own file name (not its folders) holds "_SILENT", in any case.
bool IsSilentFileName(std::u16string_view modulePath);

}  // namespace zandor
