// The all-users shortcuts of the product: start-menu folder and desktop link.
#pragma once

#include <string>
#include <string_view>

namespace zandor {

// Writes one .lnk file (its folder must exist); COM lives only for this one write.
void CreateShellLink(std::u16string_view link, std::u16string_view target);

// The uninstall link and the product link in the product folder of the all-users Programs menu.
void CreateStartMenuLinks(std::u16string_view installFolder);
// The product link on the all-users desktop.
void CreateDesktopLink(std::u16string_view installFolder);
// The product folder with everything in it, then the desktop link; the group folder stays.
void DeleteStartMenuLinks();
// Only the desktop link, by DeleteFileW.
void DeleteDesktopLink();

}  // namespace zandor
