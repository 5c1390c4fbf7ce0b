// The install wizard's exports: the wizard itself, its folder, and what its worker reports.
#include <windows.h>

#include <array>
#include <atomic>

#include "frame/DebugOut.h"
#include "frame/PluginApi.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Wide.h"
#include "install/FolderRules.h"
#include "install/InputSetting.h"
#include "install/LinkFolder.h"
#include "shell/Shortcuts.h"
#include "ui/WizardRegistry.h"

using namespace zandor;
using zandor::ui::OpenWizard;
using zandor::ui::WizardKind;

namespace {

constexpr char16_t SILENT_SEPARATOR[] = u"strFileNamestrFileNamestrFileNamestrFileNamestrFileName";
constexpr size_t LINK_FOLDER_FIELD = 1023;

enum CheckCode { CHECK_CREATE_LINK = 2005, CHECK_DELETE_PERSONAL_CONFIG = 3000 };

// Null until SetInstallFolderReader stores a function, and CreateStartMenuLink then reads the path
// box itself.
std::atomic<InstallFolderReader> g_installFolderReader{nullptr};

// Null when no install wizard is open, so callers test the result. The cast relies on the Install
// slot holding a CInputSetting.
CInputSetting* OpenInstallWizard() {
    return static_cast<CInputSetting*>(OpenWizard(WizardKind::Install).load());
}

bool OptionOf(WizardKind kind, std::u16string_view option) {
    ui::Wizard* window = OpenWizard(kind).load();
    return window && window->IsOptionSelectedFromAnyThread(option);
}

// Codes without a case come back unchanged, so 7 gives 7, while 2003, 2004 and 2006 give 0. The
// two option codes give 1 only when their wizard is open and the option is selected; a closed
// wizard counts as not selected.
int CheckValue(int code) {
    switch (code) {
        case 2003:
        case 2004:
        case 2006: return 0;
        case CHECK_CREATE_LINK: return OptionOf(WizardKind::Install, u"ckCreateLink") ? 1 : 0;
        case CHECK_DELETE_PERSONAL_CONFIG:
            return OptionOf(WizardKind::Uninstall, u"ckDeletePersonalConfig") ? 1 : 0;
        default: return code;
    }
}

}  // namespace

namespace zandor {

void SetInstallFolderReader(InstallFolderReader reader) {
    g_installFolderReader.store(reader);
}

}  // namespace zandor

ZANDOR_EXPORT(ShowInstall) {
    RunExport([] {
        // The wizard object lives in this lambda and is destroyed as soon as RunWizard returns.
        CInputSetting window(PopText<260>());
        window.RunWizard();
    });
}

ZANDOR_EXPORT(GetInstDir) {
    RunExport([] {
        CInputSetting* window = OpenInstallWizard();
        // A text is pushed even without a wizard, so a script that pops the result takes an empty
        // string and not some older stack entry.
        PushText(window ? window->ReadInstallFolderFromAnyThread(1024) : std::u16string());
    });
}

ZANDOR_EXPORT(IsContainSilent) {
    RunExport([] {
        std::array<wchar_t, 1024> path{};
        // The null module is the running executable, not this DLL. Passing 1023 keeps the last of
        // the 1024 zeroed elements out of the call's reach, so the path ends in a null even when
        // it is cut short.
        GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size() - 1));
        const std::u16string_view modulePath = FromWide(path.data());
        DebugLine(SILENT_SEPARATOR);
        DebugLine(UpperFileName(modulePath));
        DebugLine(SILENT_SEPARATOR);
        PushText(IsSilentFileName(modulePath) ? u"1" : u"0");
    });
}

ZANDOR_EXPORT(SetProgress) {
    RunExport([] {
        // Popped before the wizard is looked up, so the argument leaves the stack even when no
        // wizard is open.
        const int value = PopInteger();
        if (CInputSetting* window = OpenInstallWizard()) window->SetProgressFromAnyThread(value);
    });
}

ZANDOR_EXPORT(InstallFinish) {
    RunExport([] {
        if (CInputSetting* window = OpenInstallWizard()) window->MarkFinished();
    });
}

ZANDOR_EXPORT(GetCheckValue) {
    RunExport([] { PushInteger(CheckValue(PopInteger())); });
}

ZANDOR_EXPORT(CreateStartMenuLink) {
    RunExport([] {
        CInputSetting* window = OpenInstallWizard();
        if (!window) return;
        // Loaded once into a local, so the pointer tested is the pointer called even if another
        // reader is stored meanwhile.
        const InstallFolderReader reader = g_installFolderReader.load();
        CreateStartMenuLinks(reader ? reader(*window)
                                    : window->ReadInstallFolderFromAnyThread(LINK_FOLDER_FIELD));
    });
}
