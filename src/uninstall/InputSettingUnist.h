// The uninstall wizard: the question, the reasons, the run with its progress, the finish page.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "ui/WizardWorker.h"
#include "ui/WindowImplBase.h"
#include "uninstall/ReasonMask.h"

class CInputSettingUnist : public zandor::ui::WindowImplBase {
public:
    enum UninstallState { kIdle = 0, kRunning = 2, kFinishRequested = 3 };
    enum Page { kPageAsk, kPageStart, kPageUnInstallOn, kPageUnInstallfinish };
    // Posted by the script to the window: the bar's value; 100 also shows the finish page.
    static constexpr UINT MSG_PROGRESS = 2024;
    static constexpr UINT_PTR TIMER_ID = 0;
    static constexpr UINT TIMER_PERIOD_MS = 1000;

    // What the reasons page holds; an absent edit is an absent text.
    struct Survey {
        std::array<bool, zandor::REASON_OPTION_COUNT> ticked{};
        std::optional<std::u16string> comment;
    };

    CInputSettingUnist() = default;
    ~CInputSettingUnist() override;

    // Written by the worker's exports and the window's thread, read by the finish tick.
    std::atomic<int> m_iUninstallState{kIdle};

    // Window's thread.
    void ShowPage(Page page);
    void StartUninstall();
    void CloseWizard();
    void SetUninstallProgress(int value);
    Survey ReadSurvey() const;
    bool IsSelected(std::u16string_view option) const;

    // Any thread: each asks the window's thread, and answers as if no window were open once
    // it is gone.
    void SetUninstallProgressFromAnyThread(int value);
    std::optional<Survey> ReadSurveyFromAnyThread();
    bool IsOptionSelectedFromAnyThread(std::u16string_view option);
    // Null until the window exists and again once it is destroyed.
    HWND WindowFromAnyThread() const { return m_hWindow.load(); }

    // ShowUnInstall's steps from creating the window to destroying it; false when another
    // uninstall wizard is open or the window cannot be created.
    bool RunWizard();

    const wchar_t* GetWindowClassName() const override { return L"RozidUriUninst"; }
    std::u16string GetSkinFile() const override { return u"InputSettingUninst.xml"; }
    void OnBuilt() override;
    void OnClick(zandor::ui::Notification& n) override;
    LRESULT OnCloseRequest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void RunScript();
    void FinishTick();
    void OnProgressMessage(WPARAM wParam);

    std::atomic<HWND> m_hWindow{nullptr};
    bool m_bLoopEnded = false;
    ULONGLONG m_nextTickAt = 0;  // when the timer is due; 0 while it does not run
    zandor::ui::WizardWorker m_hUninstallThread;
};
