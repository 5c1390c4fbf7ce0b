// The install wizard: start page, installing page, finish page, and the run between them.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "offers/RecSoftInfo.h"
#include "ui/WizardWorker.h"
#include "ui/WindowImplBase.h"

class CInputSetting : public zandor::ui::WindowImplBase {
public:
    enum InstallState { kChoosing = 0, kInstalling = 1, kFinished = 2 };
    // Messages the script posts to the window (GetCallbackWnd) while it installs.
    static constexpr UINT MSG_PROGRESS = 2024;
    static constexpr UINT MSG_IDLE = 2025;
    static constexpr UINT MSG_PROGRESS_OF = 2026;
    static constexpr UINT_PTR TIMER_ID = 0;
    static constexpr UINT TIMER_PERIOD_MS = 1000;

    explicit CInputSetting(std::u16string subFolder);
    ~CInputSetting() override;

    // Read by the worker and the window's thread; only the window's thread moves it to 1.
    std::atomic<int> m_iInstallState{kChoosing};
    // The current offer; only the worker's offer exports move it.
    std::atomic<int> m_iCurrRecIndex{0};

    // Window's thread.
    void ShowPage();
    std::u16string ReadInstallFolder(size_t capacity) const;
    void StartInstall();
    bool ValidateInstallFolder();
    void ToggleCustomSettings();
    void BrowseInstallFolder();
    void RunInstalledViewer();
    void CloseWizard();
    void SetInstallProgress(int value);

    // Any thread: each asks the window's thread, and answers as if no window were open once
    // it is gone.
    std::u16string ReadInstallFolderFromAnyThread(size_t capacity);
    void SetInstallProgressFromAnyThread(int value);
    bool IsOptionSelectedFromAnyThread(const std::u16string& name);
    void SetLabelTextFromAnyThread(const std::u16string& name, const std::u16string& text);
    // 1 to 2; false in any other state.
    bool MarkFinished();
    // The worker's offer walk: the current offer the user chose, with its label shown.
    bool SelectCurrRecSoft();
    // The offers this window labelled, kept while it is open whatever SetRecSoftUrl loads.
    const zandor::RecSoftConfig& Offers() const { return m_offers; }

    // ShowInstall's steps from creating the window to destroying it; false when another
    // wizard is open or the window cannot be created.
    bool RunWizard();

    const wchar_t* GetWindowClassName() const override { return L"RozidUriInst"; }
    std::u16string GetSkinFile() const override { return u"InputSettingInst.xml"; }
    void OnBuilt() override;
    void OnClick(zandor::ui::Notification& n) override;
    void OnDropDown(zandor::ui::Notification& n);
    void Notify(zandor::ui::Notification& n) override;
    LRESULT OnCloseRequest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    // The system's side effects, replaced in tests: the licence page, the folder browser, the
    // install worker's script run.
    virtual void OpenUrl(const wchar_t* url);
    virtual std::optional<std::u16string> PickFolder();
    virtual void RunScript();

private:
    void FinishTick();
    void OnProgressMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool IsSelected(std::u16string_view option) const;

    std::u16string m_strSubFolder;
    bool m_bCustomShown = false;
    bool m_bLinksWritten = false;
    bool m_bLoopEnded = false;
    ULONGLONG m_nextTickAt = 0;  // when the timer is due; 0 while it does not run
    zandor::ui::WizardWorker m_hInstallThread;
    zandor::RecSoftConfig m_offers;  // taken when the window is built, before the worker starts
};
