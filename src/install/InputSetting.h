// The install wizard: start page, installing page, finish page, and the run between them.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "offers/OfferCursor.h"
#include "ui/Wizard.h"

class CInputSetting : public zandor::ui::Wizard, public zandor::OfferCursor {
public:
    enum InstallState { kChoosing = 0, kInstalling = 1, kFinished = 2 };

    explicit CInputSetting(std::u16string subFolder);

    // Read by the worker and the window's thread; only the window's thread moves it to 1.
    std::atomic<int> m_iInstallState{kChoosing};

    // Window's thread.
    void ShowPage();
    void StartInstall();
    void ToggleCustomSettings();
    void RunInstalledViewer();
    // The install folder (InstallFolder.cpp).
    void ShowDefaultInstallFolder();
    std::u16string ReadInstallFolder(size_t capacity) const;
    bool ValidateInstallFolder();
    void BrowseInstallFolder();

    // Any thread.
    std::u16string ReadInstallFolderFromAnyThread(size_t capacity);
    // 1 to 2; false in any other state.
    bool MarkFinished();

    // ShowInstall's steps from creating the window to destroying it; false when another
    // wizard is open or the window cannot be created.
    bool RunWizard();

    const wchar_t* GetWindowClassName() const override { return L"RozidUriInst"; }
    std::u16string GetSkinFile() const override { return u"InputSettingInst.xml"; }
    void OnBuilt() override;
    void OnClick(zandor::ui::Notification& n) override;
    void OnDropDown(zandor::ui::Notification& n);
    void Notify(zandor::ui::Notification& n) override;

protected:
    // The system's side effects, replaced in tests: the licence page, the folder browser, the
    // install worker's script run.
    virtual void OpenUrl(const wchar_t* url);
    virtual std::optional<std::u16string> PickFolder();
    void RunScript() override;

private:
    bool Running() const override { return m_iInstallState.load() == kInstalling; }
    bool FinishDue() const override { return m_iInstallState.load() == kFinished; }
    void FinishTick() override;
    void OnEnter() override;
    const char16_t* DefaultButton() const override;
    void OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int ScriptSlot() const override;
    bool IsOfferTicked(int index) override;
    void ShowOfferLabel(const std::u16string& text) override;

    std::u16string m_strSubFolder;
    bool m_bCustomShown = false;
    bool m_linksWritten = false;
};
