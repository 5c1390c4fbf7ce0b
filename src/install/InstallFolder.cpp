// The install wizard's folder: the default, the path box with its browse strip, and the check
// that the folder can be used.
#include <shlobj.h>

#include <vector>

#include "frame/Handles.h"
#include "frame/Language.h"
#include "frame/Unique.h"
#include "frame/Wide.h"
#include "install/FolderRules.h"
#include "install/FolderSafety.h"
#include "install/InputSetting.h"
#include "install/SystemFolderList.h"
#include "shell/Folders.h"
#include "ui/Combo.h"
#include "ui/Edit.h"

using namespace zandor;
using namespace zandor::ui;

namespace {

constexpr size_t FOLDER_FIELD = 1024;
constexpr UINT BROWSE_FLAGS = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;  // 0x51

// The default program folder: the one a 32-bit program is given, under WOW64 or not.
std::u16string ProgramFolder() {
    using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
    BOOL wow64 = FALSE;
    // Looked up by name so that a kernel32 without this function still works: the pointer is then
    // null and the process counts as not under WOW64.
    const auto isWow64 = reinterpret_cast<IsWow64Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
    // Under WOW64 the system already answers CSIDL_PROGRAM_FILES with the 32-bit folder.
    if (isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64) {
        return SpecialFolder(CSIDL_PROGRAM_FILES).value_or(u"");
    }
    // A 32-bit Windows has no separate x86 folder, so a missing or empty answer falls through to
    // the plain one.
    auto x86 = SpecialFolder(CSIDL_PROGRAM_FILESX86);
    if (x86 && !x86->empty()) return *x86;
    return SpecialFolder(CSIDL_PROGRAM_FILES).value_or(u"");
}

bool IsDirectory(const std::u16string& path) {
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path
    // would pass as a directory without the first test.
    const DWORD attributes = GetFileAttributesW(AsWide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void FreeItemList(PIDLIST_ABSOLUTE item) {
    CoTaskMemFree(item);
}

}  // namespace

void CInputSetting::ShowDefaultInstallFolder() {
    if (auto* edit = FindControl<CEdit>(u"edtSetInstallPath"))
        edit->SetText(DefaultInstallFolder(ProgramFolder()));
}

// A missing path box counts as empty text, which still goes through ComposeInstallFolder with the
// subfolder.
std::u16string CInputSetting::ReadInstallFolder(size_t capacity) const {
    const CControl* edit = FindControl(u"edtSetInstallPath");
    return ComposeInstallFolder(edit ? edit->GetText() : std::u16string(), m_strSubFolder,
                                capacity);
}

// The control is read on the window's own thread; when that call yields no value, the caller gets
// an empty string.
std::u16string CInputSetting::ReadInstallFolderFromAnyThread(size_t capacity) {
    return RunOnWindowThread([this, capacity] { return ReadInstallFolder(capacity); })
        .value_or(std::u16string());
}

// Tests the text first and touches the disk last, so a folder refused by the rules is never
// created. On success the new folders stay; on failure they are removed again.
bool CInputSetting::ValidateInstallFolder() {
    const std::u16string typed = ReadInstallFolder(FOLDER_FIELD);
    const std::u16string drives = GetLogicalDriveLetters();
    if (typed.empty() || !HasDriveShape(typed, drives)) return false;
    // The rules apply to the folder itself, not to its text ("C:\Windows\..\.." is C:\).
    const auto resolved = ResolveFullPath(typed);
    // The shape is tested a second time because resolving can turn a well-formed text into a
    // different path.
    if (!resolved || !HasDriveShape(*resolved, drives) ||
        IsProtectedInstallFolder(*resolved, SystemProtectedFolders())) {
        return false;
    }
    const std::u16string& folder = *resolved;
    std::vector<std::u16string> created;
    // CreateDirectoryW makes one level at a time, so parents come first. With D:\Apps present and
    // D:\Apps\Tool wanted, only D:\Apps\Tool is made and remembered; a step that already exists
    // fails here and is left out of the undo list.
    for (const std::u16string& step : FolderChain(folder)) {
        if (CreateDirectoryW(AsWide(step), nullptr)) created.push_back(step);
    }
    // Judged by what is on disk and not by the calls above, since creating a folder that already
    // exists also fails.
    if (IsDirectory(folder) && IsLongEnoughForInstall(folder)) return true;
    // Only what this check made, deepest first; RemoveDirectoryW takes only empty folders.
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(AsWide(*it));
    return false;
}

void CInputSetting::OnDropDown(Notification& n) {
    auto* combo = FindControl<CCombo>(u"comSelectPath");
    if (!combo || n.sender != combo) return;
    // Only a click inside the drop button opens the folder dialog; other points of the combo do
    // nothing.
    if (combo->DropButtonRect().Contains(n.point)) BrowseInstallFolder();
}

void CInputSetting::BrowseInstallFolder() {
    if (!GetHWND()) return;
    const std::optional<std::u16string> folder = PickFolder();
    // A cancelled dialog or an empty path leaves the text in the box as it was.
    if (!folder || folder->empty()) return;
    if (CControl* edit = FindControl(u"edtSetInstallPath")) edit->SetText(*folder);
}

std::optional<std::u16string> CInputSetting::PickFolder() {
    // Declared before the item list, so it is destroyed after it and the apartment lasts until the
    // list is freed.
    const ComScope com;  // the new dialog style needs an apartment
    BROWSEINFOW info{};
    info.hwndOwner = GetHWND();
    info.lpszTitle = AsWide(Text(UiLanguage(), TextId::InstallBrowseTitle));
    info.ulFlags = BROWSE_FLAGS;
    const Unique<PIDLIST_ABSOLUTE, FreeItemList> item(SHBrowseForFolderW(&info));
    if (!item) return std::nullopt;
    std::u16string path(4096, u'\0');
    if (!SHGetPathFromIDListEx(item.get(), AsWide(path.data()), static_cast<DWORD>(path.size()),
                               GPFIDL_DEFAULT))
        return std::nullopt;
    // The call does not report a length, so the buffer is cut at its first null: D:\Apps shrinks
    // it from 4096 characters to 7.
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    return path;
}
