// The install wizard's exports: the wizard itself, its folder, and what its worker reports.
#include <windows.h>

#include <array>

#include "frame/DebugOut.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Wide.h"
#include "install/FolderRules.h"
#include "install/InputSetting.h"
#include "install/UninstallOption.h"

using namespace zandor;

namespace {

constexpr char16_t SILENT_SEPARATOR[] = u"strFileNamestrFileNamestrFileNamestrFileNamestrFileName";

enum CheckCode { CHECK_CREATE_LINK = 2005, CHECK_DELETE_PERSONAL_CONFIG = 3000 };

int CheckValue(int code) {
    switch (code) {
        case 2003:
        case 2004:
        case 2006: return 0;
        case CHECK_CREATE_LINK: {
            CInputSetting* window = State().installWindow.load();
            return window && window->IsOptionSelectedFromAnyThread(u"ckCreateLink") ? 1 : 0;
        }
        case CHECK_DELETE_PERSONAL_CONFIG: {
            CInputSettingUnist* window = State().uninstallWindow.load();
            const UninstallOptionReader reader = GetUninstallOptionReader();
            return window && reader && reader(*window, u"ckDeletePersonalConfig") ? 1 : 0;
        }
        default: return code;
    }
}

}  // namespace

ZANDOR_EXPORT(ShowInstall) {
    RunExport([] {
        CInputSetting window(PopText<260>());
        window.RunWizard();
    });
}

ZANDOR_EXPORT(GetInstDir) {
    RunExport([] {
        CInputSetting* window = State().installWindow.load();
        PushText(window ? window->ReadInstallFolderFromAnyThread(1024) : std::u16string());
    });
}

ZANDOR_EXPORT(IsContainSilent) {
    RunExport([] {
        std::array<wchar_t, 1024> path{};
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
        const int value = PopInteger();
        if (CInputSetting* window = State().installWindow.load())
            window->SetInstallProgressFromAnyThread(value);
    });
}

ZANDOR_EXPORT(InstallFinish) {
    RunExport([] {
        if (CInputSetting* window = State().installWindow.load()) window->MarkFinished();
    });
}

ZANDOR_EXPORT(GetCheckValue) {
    RunExport([] { PushInteger(CheckValue(PopInteger())); });
}
