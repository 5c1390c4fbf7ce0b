// Starting a program or a page for the user from an elevated installer: as the desktop's user,
// through the desktop shell, so that the viewer and the browser do not run elevated.
#pragma once

#include <functional>
#include <string>

namespace zandor {

struct LaunchRequest {
    std::u16string file;       // a program or a URL
    std::u16string directory;  // working folder; empty for none
};

enum class LaunchRoute { kDesktopShell, kDirect, kNone };

struct LaunchSystem {
    std::function<bool()> isElevated;
    // True when the desktop shell, another process that is not elevated, took the request.
    std::function<bool(const LaunchRequest&)> startAsDesktopUser;
};

// Elevated: the desktop shell starts it, and `startDirectly` (today's start) only when the shell
// cannot (no desktop shell, as under Wine). Not elevated: `startDirectly`. The route taken, or
// kNone when the direct start failed too.
LaunchRoute LaunchForUser(const LaunchRequest& request, const LaunchSystem& system,
                          const std::function<bool()>& startDirectly);

// The running system: the process token's elevation and the desktop shell window's
// IShellDispatch2::ShellExecute.
LaunchSystem RealLaunchSystem();

}  // namespace zandor
