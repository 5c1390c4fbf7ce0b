// How GetCheckValue 3000 reads an option of the uninstall wizard, which registers the reader.
#pragma once

#include <string_view>

class CInputSettingUnist;

namespace zandor {

// Called on the script's thread: asks the window's thread; false when the option is absent.
using UninstallOptionReader = bool (*)(CInputSettingUnist& window, std::u16string_view option);
void SetUninstallOptionReader(UninstallOptionReader reader);
UninstallOptionReader GetUninstallOptionReader();

}  // namespace zandor
