// The administrator check of the installer.
#pragma once

namespace zandor {

// Group attributes are not examined, so a filtered, not elevated administrator passes.
bool IsUserInAdminGroup();

// Without administrator rights: the warning box, then the process ends with exit code 0.
void WarnAndExitUnlessAdmin(bool isAdmin);

}  // namespace zandor
