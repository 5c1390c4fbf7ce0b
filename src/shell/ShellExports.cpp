// The shell-utility exports: shortcuts, folders and files, viewers, the admin check, user id.
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>

#include "frame/DebugOut.h"
#include "frame/ExitRequest.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "frame/ProductProfile.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Wide.h"
#include "shell/Folders.h"
#include "shell/PathRules.h"
#include "shell/Privileges.h"
#include "shell/Shortcuts.h"
#include "shell/UserData.h"

using namespace zandor;

namespace {

// A fixed pause, not a wait for an event: the export returns after about two seconds whether or
// not a viewer has answered.
constexpr DWORD VIEWER_QUIT_WAIT_MS = 2000;

// A path that does not fit its field of N units is never used cut: it comes back as none.
template <size_t N>
std::optional<std::u16string> PopWholePath() {
    // The field is asked for one unit wider than N, so a text that is too long can be told from
    // one that just fits. With N = 1024 the longest accepted text has 1023 units, which leaves one
    // for the terminator.
    std::u16string text = PopText<N + 1>();
    if (text.size() >= N) return std::nullopt;
    return text;
}

// Pushes exactly one text; an unresolved folder is an empty text, never a relative path.
void PushFolder(const std::optional<std::u16string>& folder) {
    PushText(folder ? *folder : std::u16string());
}

}  // namespace

ZANDOR_EXPORT(CreateStartMenuLinkEx) {
    RunExport([] {
        const auto folder = PopWholePath<1024>();
        // An empty text is refused as well, because joining onto it would give link targets
        // without a folder.
        if (folder && !folder->empty()) CreateStartMenuLinks(*folder);
    });
}

ZANDOR_EXPORT(CreateDesktopLinkEx) {
    RunExport([] {
        const auto folder = PopWholePath<1024>();
        if (folder && !folder->empty()) CreateDesktopLink(*folder);
    });
}

ZANDOR_EXPORT(DeleteStartMenuLink) {
    RunExport([] { DeleteStartMenuLinks(); });
}

ZANDOR_EXPORT(GetUserTempPath) {
    RunExport([] {
        const auto appData = SpecialFolder(CSIDL_APPDATA);
        // The result lies under the user's application data, whatever the export's name suggests;
        // the product folder is only named here, not created.
        PushFolder(appData ? AppendPath(*appData, u"" ZANDOR_PROFILE_USER_DATA_FOLDER) : std::nullopt);
    });
}

ZANDOR_EXPORT(GetProgramDataDir) {
    RunExport([] {
        const auto programData = SpecialFolder(CSIDL_COMMON_APPDATA);
        // Plain concatenation, so the 1024-unit limit of AppendPath does not apply to this join.
        PushFolder(programData ? std::optional(*programData + u"\\" ZANDOR_PROFILE_PROGRAM_DATA_FOLDER) : std::nullopt);
    });
}

ZANDOR_EXPORT(GetSytemDir) {
    RunExport([] { PushFolder(SpecialFolder(CSIDL_SYSTEM)); });
}

ZANDOR_EXPORT(GetSytemX86Dir) {
    RunExport([] { PushFolder(SpecialFolder(CSIDL_SYSTEMX86)); });
}

ZANDOR_EXPORT(GetParentFolder) {
    RunExport([] { PushText(ParentFolderOf(PopText<260>())); });
}

ZANDOR_EXPORT(CopyFileTo) {
    RunExport([] {
        // The source is popped first, so the caller must push it last. Both texts are popped
        // before either is checked, so a refused source does not leave the destination on the
        // stack.
        const auto source = PopWholePath<1024>();
        const auto destination = PopWholePath<1204>();
        if (!source || !destination) return;
        // FALSE lets the copy replace an existing destination.
        CopyFileW(AsWide(*source), AsWide(*destination), FALSE);
    });
}

ZANDOR_EXPORT(RenameFile) {
    RunExport([] {
        const auto path = PopWholePath<1024>();
        if (!path) return;
        const std::u16string temp = MakeRenameTempName(*path);
        // With no flags the move does not replace an existing file, so a name taken since the
        // search makes it fail instead of overwriting.
        const bool moved = !temp.empty() && MoveFileExW(AsWide(*path), AsWide(temp), 0);
        DebugLine(u"rename temp file:");
        DebugLine(temp);
        // Only a file that really moved is handed to the restart-time delete.
        if (moved) MoveFileExW(AsWide(temp), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    });
}

ZANDOR_EXPORT(CloseAllExistPic) {
    RunExport([] {
        BroadcastExitRequest();
        Sleep(VIEWER_QUIT_WAIT_MS);
    });
}

ZANDOR_EXPORT(IsAdminEx) {
    // For a user without the group this call does not come back, since the process ends inside it.
    RunExport([] { WarnAndExitUnlessAdmin(IsUserInAdminGroup()); });
}

ZANDOR_EXPORT(SaveVipNum) {
    // An empty module path is no special case: it has no underscore, so the default id is saved.
    RunExport([] { SaveUserIdOnce(UserIdFromModulePath(HostExecutablePath())); });
}
