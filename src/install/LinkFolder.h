// The folder CreateStartMenuLink gives the links: the open install wizard's, read on its thread.
#pragma once

#include <string>

class CInputSetting;

namespace zandor {

// Replaces how the folder is read from the open wizard; null: from its path box.
using InstallFolderReader = std::u16string (*)(CInputSetting& window);
void SetInstallFolderReader(InstallFolderReader reader);

}  // namespace zandor
