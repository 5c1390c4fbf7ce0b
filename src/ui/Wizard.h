// What both wizards share: the worker that runs the script, the loop, the close and quit rules,
// the one-second finish tick, the running-viewer question, the key filter, and the calls other
// threads make. Each wizard adds its pages, its click table and its per-state rules.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "frame/Language.h"
#include "ui/WindowImplBase.h"
#include "ui/WizardKeys.h"
#include "ui/WizardWorker.h"

namespace zandor::ui {

// The names a wizard gives the shared parts.
struct WizardSetup {
    TextId title;
    DWORD style;
    // Messages the script posts to the window; those left once the loop ends are dropped.
    UINT firstWorkerMessage;
    UINT lastWorkerMessage;
    const char16_t* progressBar;
    const char16_t* runningCloseButton;  // the close button of the page shown while it runs
    WizardKeyRules keys;
    // What the debug line of a run that never reported its end names.
    const char16_t* showExport;
    const char16_t* scriptFunction;
    const char16_t* finishExport;
};

class Wizard : public WindowImplBase {
public:
    static constexpr UINT MSG_PROGRESS = 2024;
    static constexpr UINT MSG_IDLE = 2025;
    static constexpr UINT MSG_PROGRESS_OF = 2026;
    static constexpr UINT_PTR TIMER_ID = 0;
    static constexpr UINT TIMER_PERIOD_MS = 1000;

    explicit Wizard(const WizardSetup& setup) : m_setup(setup) {}
    ~Wizard() override;

    // Window's thread.
    void CloseWizard();
    void SetProgress(int value);
    bool IsSelected(std::u16string_view option) const;
    // The worker ended and the script never reported its end: the run can only be left.
    bool Stranded() const { return m_stranded; }

    // Any thread: each asks the window's thread, and answers as if no window were open once
    // it is gone.
    void SetProgressFromAnyThread(int value);
    bool IsOptionSelectedFromAnyThread(std::u16string_view option);
    void SetLabelTextFromAnyThread(std::u16string_view name, const std::u16string& text);
    // Null until the window exists and again once it is destroyed.
    HWND WindowFromAnyThread() const { return m_window.load(); }

    LRESULT OnCloseRequest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    // Creates, shows and runs the window until it is closed, then waits for the worker.
    // `publish` gets the window once it exists and null before it goes. False when it cannot
    // be created.
    bool RunWizardLoop(const std::function<void(HWND)>& publish);
    // True to go on: no viewer runs, or the user agreed, and then the viewers were asked to quit.
    bool ConfirmViewerQuit(const std::u16string& question, bool viewerRunning);
    // Starts the tick and the worker; false, with the tick stopped, when there is no worker.
    bool StartWorker();
    bool CanClose() const { return !Running() || m_stranded; }

    // The worker's script run.
    virtual void RunScript() = 0;
    // While the run is on, close requests are refused.
    virtual bool Running() const = 0;
    // The script reported its end; the next tick shows the finish page.
    virtual bool FinishDue() const = 0;
    virtual void FinishTick() = 0;
    // Enter pressed (a key-down; its character is swallowed by the filter).
    virtual void OnEnter() = 0;
    // In keyboard mode, what Enter clicks when no push button has the focus; null for none.
    virtual const char16_t* DefaultButton() const { return nullptr; }
    // A message from the worker's range, on the window's thread.
    virtual void OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The slot of the script function the worker runs first; 0 when unset.
    virtual int ScriptSlot() const = 0;

private:
    // Keyboard mode's keys; true when the message was used up.
    bool FilterKeyboardMode(UINT message, WPARAM wParam);
    void StopTick();
    void Tick();
    void Strand();

    const WizardSetup& m_setup;
    std::atomic<HWND> m_window{nullptr};
    bool m_loopEnded = false;
    bool m_reported = false;  // a progress of 100 arrived
    bool m_stranded = false;
    ULONGLONG m_nextTickAt = 0;  // when the timer is due; 0 while it does not run
    WizardWorker m_worker;
};

}  // namespace zandor::ui
