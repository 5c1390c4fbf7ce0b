// The folder exports through the shipped DLL, checked against other system interfaces.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "ParentFolderCases.h"
#include "ShellTestSupport.h"

using fakehost::FakeHost;
using fakehost::Utf8;
using shelltest::U;
using Entries = std::vector<std::u16string>;

namespace {

std::u16string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::u16string result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = U(path);
    // Freed on failure as well; the call accepts null.
    CoTaskMemFree(path);
    return result;
}

std::u16string SystemFolder() {
    wchar_t path[MAX_PATH] = {};
    // The buffer starts zeroed, so a failed call yields an empty text.
    GetSystemDirectoryW(path, MAX_PATH);
    return U(path);
}

// The 32-bit system folder; a 32-bit system has only the one.
std::u16string SystemX86Folder() {
    wchar_t path[MAX_PATH] = {};
    // Returns 0 on a 32-bit system, which has no separate folder for this.
    if (GetSystemWow64DirectoryW(path, MAX_PATH) == 0) return SystemFolder();
    return U(path);
}

TEST(FolderExports, PushExactlyOneFolderAboveWhatWasThere) {
    const struct {
        const char* name;
        std::u16string folder;
    } kCases[] = {
        {"GetUserTempPath", KnownFolder(FOLDERID_RoamingAppData) + u"\\RozidUri"},
        {"GetProgramDataDir", KnownFolder(FOLDERID_ProgramData) + u"\\Roziduri"},
        {"GetSytemDir", SystemFolder()},
        {"GetSytemX86Dir", SystemX86Folder()},
    };
    FakeHost host;
    host.CallInit();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The appended names are 9 units long with their backslash, so a known folder that failed
        // to resolve would leave exactly 9 and stop the test.
        ASSERT_GT(c.folder.size(), 9u);  // the reference itself resolved
        host.Push(u"sentinel");
        host.Call(c.name);
        // Entries lists the top first. The extra parentheses keep the macro from splitting the
        // braces at the comma.
        EXPECT_EQ(host.Entries(), (Entries{c.folder, u"sentinel"}));
        host.Clear();
        // Once more on an empty stack: these exports need no argument.
        host.Call(c.name);
        EXPECT_EQ(host.Entries(), Entries{c.folder});
        host.Clear();
    }
}

TEST(FolderExports, GetParentFolderPopsItsPathAndPushesTheParent) {
    FakeHost host;
    host.CallInit();
    for (const auto& c : shelltest::kParentFolderCases) {
        SCOPED_TRACE(Utf8(c.path));
        host.Push(u"sentinel");
        host.Push(c.path);
        host.Call("GetParentFolder");
        EXPECT_EQ(host.Entries(), (Entries{c.parent, u"sentinel"}));
        host.Clear();
    }
    // With nothing to pop, the export still pushes one entry, an empty text, so a caller's pop
    // stays balanced.
    host.Call("GetParentFolder");
    EXPECT_EQ(host.Entries(), Entries{u""});
}

TEST(FolderExports, GetParentFolderWorksOnThe259UnitsItsFieldHolds) {
    FakeHost host(4096);
    host.CallInit();
    // `C:\x\` has 5 units, and 254 more make 259.
    const std::u16string kept = u"C:\\x\\" + std::u16string(254, u'a');  // 259 units
    host.Push(kept + u"\\tail\\of\\an\\overlong\\path");
    host.Call("GetParentFolder");
    // The parent of the first 259 units is `C:\x`; worked out from the whole path it would end in
    // `\overlong`.
    EXPECT_EQ(host.Entries(), Entries{u"C:\\x"});
}

}  // namespace
