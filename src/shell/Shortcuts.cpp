/*
 * Creates and removes the all-users shortcuts. Folder paths are built step by step as optionals,
 * and a step that fails empties the ones that depend on it, so the matching link is skipped while
 * the others go on. Each link is then written through the shell's COM objects. Creation makes the
 * group folder before the product folder, and removal builds its paths from the same constants, so
 * a changed name applies to both.
 */
#include "shell/Shortcuts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <optional>

#include "frame/DebugOut.h"
#include "frame/Handles.h"
#include "frame/ProductProfile.h"
#include "frame/Text.h"
#include "frame/Wide.h"
#include "shell/Folders.h"
#include "shell/PathRules.h"

namespace zandor {
namespace {

constexpr std::u16string_view MENU_GROUP_FOLDER = u"" ZANDOR_PROFILE_MENU_GROUP;
constexpr std::u16string_view PRODUCT_FOLDER = u"" ZANDOR_PROFILE_MENU_FOLDER;
constexpr std::u16string_view PRODUCT_LINK = u"" ZANDOR_PROFILE_PRODUCT_LINK ".lnk";
constexpr std::u16string_view UNINSTALL_LINK = u"" ZANDOR_PROFILE_UNINSTALL_LINK ".lnk";
constexpr std::u16string_view LAUNCHER = u"" ZANDOR_PROFILE_LAUNCHER;
constexpr std::u16string_view UNINSTALLER = u"" ZANDOR_PROFILE_UNINSTALLER;
constexpr size_t WORKING_DIRECTORY_UNITS = 260;


// Passes a missing base on, which lets calls be nested without a check between them.
std::optional<std::u16string> Join(std::optional<std::u16string> base, std::u16string_view more) {
    if (!base) return std::nullopt;
    return AppendPath(*base, more);
}

// A failed step leaves the rest of the path unbuilt, so nothing lands in a relative folder.
std::optional<std::u16string> ProductMenuFolder() {
    return Join(Join(SpecialFolder(CSIDL_COMMON_PROGRAMS), MENU_GROUP_FOLDER), PRODUCT_FOLDER);
}

std::optional<std::u16string> DesktopLinkPath() {
    return Join(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY), PRODUCT_LINK);
}

std::optional<std::u16string> LauncherPath(std::u16string_view installFolder) {
    // The launcher is looked for one level above the install folder: D:\Apps\Zed\bin leads to
    // D:\Apps\Zed. An install folder directly below a drive, such as D:\Zed, is its own parent
    // here.
    return AppendPath(ParentFolderOf(installFolder), LAUNCHER);
}

void CreateFolder(const std::optional<std::u16string>& folder) {
    // The result is ignored because the call also fails when the folder exists already, which is
    // the normal case on a second install.
    if (folder) CreateDirectoryW(AsWide(*folder), nullptr);
}

}  // namespace

void CreateShellLink(std::u16string_view link, std::u16string_view target) {
    // Declared before the interface pointers, so it is destroyed after them: they must be released
    // while COM is still initialized.
    ComScope com;
    if (!com.ok()) return;
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(shellLink.put())))) {
        return;
    }
    // The link object is filled through IShellLinkW but written to disk through its IPersistFile
    // interface.
    ComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile,
                                               reinterpret_cast<void**>(file.put())))) {
        return;
    }
    const size_t slash = target.rfind(u'\\');
    // The target's own folder becomes the working directory; a target without a backslash gets an
    // empty one.
    const std::u16string workingDirectory(CutToField(
        slash == std::u16string_view::npos ? std::u16string_view() : target.substr(0, slash),
        WORKING_DIRECTORY_UNITS));
    const std::u16string targetText(target);
    const std::u16string linkText(link);
    shellLink->SetPath(AsWide(targetText));
    shellLink->SetWorkingDirectory(AsWide(workingDirectory));
    // An empty icon path leaves the link with the icon of its target.
    shellLink->SetIconLocation(L"", 0);
    file->Save(AsWide(linkText), FALSE);
}

void CreateStartMenuLinks(std::u16string_view installFolder) {
    const auto uninstaller = AppendPath(installFolder, UNINSTALLER);
    const auto launcher = LauncherPath(installFolder);

    const auto group = Join(SpecialFolder(CSIDL_COMMON_PROGRAMS), MENU_GROUP_FOLDER);
    // CreateDirectoryW makes one level only, so the group folder has to exist before the product
    // folder inside it.
    CreateFolder(group);
    const auto product = Join(group, PRODUCT_FOLDER);
    CreateFolder(product);

    const auto uninstallLink = Join(product, UNINSTALL_LINK);
    const auto productLink = Join(product, PRODUCT_LINK);
    if (uninstallLink) DebugLine(*uninstallLink);
    if (productLink) DebugLine(*productLink);
    if (uninstallLink && uninstaller) CreateShellLink(*uninstallLink, *uninstaller);
    if (productLink && launcher) CreateShellLink(*productLink, *launcher);
}

void CreateDesktopLink(std::u16string_view installFolder) {
    const auto launcher = LauncherPath(installFolder);
    const auto link = DesktopLinkPath();
    if (!link) return;
    DebugLine(*link);
    if (launcher) CreateShellLink(*link, *launcher);
}

void DeleteStartMenuLinks() {
    // The two removals are independent: a menu folder that cannot be resolved does not keep the
    // desktop link from being deleted.
    if (const auto product = ProductMenuFolder()) DeletePathSilently(*product);
    if (const auto link = DesktopLinkPath()) {
        DebugLine(*link);
        DeletePathSilently(*link);
    }
}

void DeleteDesktopLink() {
    const auto link = DesktopLinkPath();
    if (!link) return;
    DebugLine(*link);
    DeleteFileW(AsWide(*link));
}

}  // namespace zandor
