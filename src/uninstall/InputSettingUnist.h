// The uninstall wizard: the question, the reasons, the run with its progress, the finish page.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "ui/Wizard.h"
#include "uninstall/ReasonMask.h"

class CInputSettingUnist : public zandor::ui::Wizard {
public:
    enum UninstallState { kIdle = 0, kRunning = 2, kFinishRequested = 3 };
    enum Page { kPageAsk, kPageStart, kPageUnInstallOn, kPageUnInstallfinish };

    // What the reasons page holds; an absent edit is an absent text.
    struct Survey {
        std::array<bool, zandor::REASON_OPTION_COUNT> ticked{};
        std::optional<std::u16string> comment;
    };

    CInputSettingUnist();

    // Written by the worker's exports and the window's thread, read by the finish tick.
    std::atomic<int> m_iUninstallState{kIdle};

    // Window's thread.
    void ShowPage(Page page);
    void StartUninstall();
    Survey ReadSurvey() const;

    // Any thread: nothing once the window is gone.
    std::optional<Survey> ReadSurveyFromAnyThread();

    // ShowUnInstall's steps from creating the window to destroying it; false when another
    // uninstall wizard is open or the window cannot be created.
    bool RunWizard();

    const wchar_t* GetWindowClassName() const override { return L"RozidUriUninst"; }
    std::u16string GetSkinFile() const override { return u"InputSettingUninst.xml"; }
    void OnBuilt() override;
    void OnClick(zandor::ui::Notification& n) override;

private:
    void RunScript() override;
    bool Running() const override { return m_iUninstallState.load() == kRunning; }
    bool FinishDue() const override { return m_iUninstallState.load() == kFinishRequested; }
    void FinishTick() override;
    void OnEnter() override;
    const char16_t* DefaultButton() const override;
    void OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int ScriptSlot() const override;
};
