#include "ui/WizardWorker.h"

#include <utility>

#include "frame/Handles.h"

namespace zandor::ui {

WizardWorker::~WizardWorker() {
    WaitDispatchingSent();
}

bool WizardWorker::Start(std::function<void()> run) {
    if (m_thread) return false;
    m_run = std::move(run);
    m_thread.reset(CreateThread(nullptr, 0, &WizardWorker::Routine, this, 0, nullptr));
    return m_thread.valid();
}

DWORD WINAPI WizardWorker::Routine(void* self) {
    // As the host's own install thread: OLE first, so that shortcuts, registrations and
    // other COM-using instructions of the script work here.
    const OleScope ole;
    try {
        static_cast<WizardWorker*>(self)->m_run();
    } catch (...) {
        // Script code failed inside an export: the run ends as if the script had returned.
    }
    return 0;
}

void WizardWorker::WaitDispatchingSent() {
    if (!m_thread) return;
    HANDLE thread = m_thread.get();
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) break;  // ended, or the wait itself failed
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    m_thread.reset();
}

}  // namespace zandor::ui
