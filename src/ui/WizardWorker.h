// A wizard run's worker thread, owned like a handle: whoever holds it waits for it before going.
#pragma once

#include <windows.h>

#include <functional>

#include "frame/Unique.h"

namespace zandor::ui {

class WizardWorker {
public:
    WizardWorker() = default;
    ~WizardWorker();
    WizardWorker(const WizardWorker&) = delete;
    WizardWorker& operator=(const WizardWorker&) = delete;

    // False, and nothing runs, when the system refuses a thread or one was started before.
    bool Start(std::function<void()> run);
    bool Started() const { return m_thread.valid(); }
    // Until the thread has ended, answering messages sent to this thread, so that a worker
    // inside SendMessageW can finish.
    void WaitDispatchingSent();

private:
    static DWORD WINAPI Routine(void* self);

    std::function<void()> m_run;
    Unique<HANDLE, CloseHandle> m_thread;
};

}  // namespace zandor::ui
