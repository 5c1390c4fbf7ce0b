// A wizard run's worker thread, owned like a handle: whoever holds it waits for it before going.
// It is a script thread: script instructions that use COM work there as in a section.
#pragma once

#include <windows.h>

#include <functional>

#include "frame/Handles.h"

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
    // Started, and the thread has returned.
    bool Ended() const {
        return m_thread && WaitForSingleObject(m_thread.get(), 0) == WAIT_OBJECT_0;
    }
    // Until the thread has ended, answering messages sent to this thread, so that a worker
    // inside SendMessageW can finish.
    void WaitDispatchingSent();

private:
    static DWORD WINAPI Routine(void* self);

    std::function<void()> m_run;
    UniqueHandle m_thread;
};

}  // namespace zandor::ui
