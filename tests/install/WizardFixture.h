// The fixture of the wizard tests: the fake host with both slots set, a folder of the case's
// own, and the all-users links removed before and after.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FakeHost.h"
#include "WizardSupport.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"

ZANDOR_EXPORT(Init);
ZANDOR_EXPORT(OnSetup);
ZANDOR_EXPORT(OnSetupPost);
ZANDOR_EXPORT(ShowInstall);
ZANDOR_EXPORT(GetInstDir);
ZANDOR_EXPORT(SetProgress);
ZANDOR_EXPORT(InstallFinish);
ZANDOR_EXPORT(GetCheckValue);
ZANDOR_EXPORT(GetCallbackWnd);

namespace installtest {

using fakehost::FakeHost;

constexpr int SETUP = 0, SETUP_POST = 1;  // runner positions of the two slots set below

inline std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, path, csidl, TRUE);
    return path;
}

inline std::wstring ProductLink() {
    return Folder(CSIDL_COMMON_PROGRAMS) + L"\\Vesko软件\\Zandor\\Zandor.lnk";
}
inline std::wstring UninstallLink() {
    return Folder(CSIDL_COMMON_PROGRAMS) + L"\\Vesko软件\\Zandor\\卸载Zandor.lnk";
}
inline std::wstring DesktopLink() {
    return Folder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Zandor.lnk";
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void RemoveLinks() {
    DeleteFileW(ProductLink().c_str());
    DeleteFileW(UninstallLink().c_str());
    DeleteFileW(DesktopLink().c_str());
}

class Wizard : public testing::Test {
protected:
    void SetUp() override {
        host.CallInit();  // the DLL's own copy, so that it too has a host
        host.Call(&Init);
        host.Push(u"1");
        host.Call(&OnSetup);
        host.Push(u"2");
        host.Call(&OnSetupPost);
        // What the plug-in's DllMain registers; the linked objects have no DllMain.
        zandor::State().exitMessage = RegisterWindowMessageW(L"ZOZ_AVER_IZOZURE");
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        base = std::wstring(temp) + L"zinstall" + std::to_wstring(GetCurrentProcessId()) + L"x" +
               std::to_wstring(GetTickCount64());
        installFolder = base + L"\\Zandor Viewer";
        RemoveLinks();
    }
    void TearDown() override {
        host.onRun = nullptr;
        std::error_code error;
        std::filesystem::remove_all(base, error);
        RemoveLinks();
    }
    // Points the path box at this case's own folder.
    void UseOwnFolder(Driver& d) { d.SetText(u"edtSetInstallPath", U(installFolder)); }

    FakeHost host;
    std::wstring base;
    std::wstring installFolder;
};


}  // namespace installtest
