// What both wizards do from creating their window to destroying it.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/WindowImplBase.h"
#include "ui/WizardWorker.h"

namespace zandor::ui {

struct WizardRun {
    const wchar_t* title;
    DWORD style;
    // Messages the worker may post to the window; those left after the loop are dropped.
    UINT firstWorkerMessage;
    UINT lastWorkerMessage;
};

// Creates `window` hidden, then icons, centres, shows and activates it and runs its loop.
// Once the loop ends: hides it, sets `loopEnded`, waits for `worker` while serving the
// messages it sends, drops what it posted, calls `ending` and destroys the window. `created`
// runs as soon as the window exists. False, with nothing shown, when it cannot be created.
bool RunWizardWindow(WindowImplBase& window, const WizardRun& run, WizardWorker& worker,
                     bool& loopEnded, const std::function<void(HWND)>& created,
                     const std::function<void()>& ending);

}  // namespace zandor::ui
