// File operations: CopyFileTo and RenameFile through the shipped DLL, and the shared helpers
// (silent delete, drive letters, path join) linked in.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ShellTestSupport.h"
#include "shell/Folders.h"

using fakehost::DebugCapture;
using fakehost::FakeHost;
using fakehost::Utf8;
using shelltest::Exists;
using shelltest::ReadText;
using shelltest::TempDir;
using shelltest::U;
using shelltest::W;
using shelltest::WriteText;
using Entries = std::vector<std::u16string>;

namespace {

// A \\?\ path of exactly `length` units in a chain of folders under `dir`, ending in a file
// name with `extension`; the folders are created.
std::wstring PathOfLength(const TempDir& dir, size_t length, const std::wstring& extension) {
    // The `\\?\` prefix lifts the MAX_PATH limit, so paths of more than a thousand units can be
    // created and opened.
    std::wstring folder = L"\\\\?\\" + dir.path();
    while (folder.size() + 1 + 200 + 1 + 40 < length) folder += L"\\" + std::wstring(200, L'd');
    shelltest::MakeFolders(folder);
    const size_t nameLength = length - folder.size() - 1;
    // The name must hold the extension and stay within the 255 units a path component may have. A
    // temp folder longer than `length` would wrap this unsigned difference to a huge number, which
    // the second check reports.
    EXPECT_GT(nameLength, extension.size());
    EXPECT_LE(nameLength, 255u);
    return folder + L"\\" + std::wstring(nameLength - extension.size(), L'f') + extension;
}

// Names of files and subfolders directly in `folder`, in the order the system gives them. A folder
// that cannot be listed gives an empty list, just like an empty one.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// A path without a backslash comes back whole, because `npos` as the count takes everything.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// Source and destination for each push, the script's order: the first popped is the source.
void CallCopy(FakeHost& host, const std::wstring& source, const std::wstring& destination) {
    // The sentinel lies below both arguments: if it alone is left, the export popped exactly two
    // entries and pushed no result.
    host.Push(u"sentinel");
    host.Push(U(destination));
    host.Push(U(source));
    host.Call("CopyFileTo");
    EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
    host.Clear();
}

TEST(CopyFileTo, OverwritesButCreatesNoFolderAndReportsNothing) {
    TempDir dir;
    FakeHost host;
    host.CallInit();
    WriteText(dir / L"new.txt", "new");
    WriteText(dir / L"old.txt", "old");
    CallCopy(host, dir / L"new.txt", dir / L"old.txt");
    EXPECT_EQ(ReadText(dir / L"old.txt"), "new");

    // The target folder does not exist, and the copy must fail without making it.
    CallCopy(host, dir / L"new.txt", dir / L"missing\\copy.txt");
    EXPECT_FALSE(Exists(dir / L"missing"));

    CallCopy(host, dir / L"absent.txt", dir / L"copy.txt");
    EXPECT_FALSE(Exists(dir / L"copy.txt"));

    // The one entry is taken as the source, the next pop finds nothing, and the stack must still
    // end up empty.
    host.Push(U(dir / L"new.txt"));  // a source and no destination
    host.Call("CopyFileTo");
    host.Call("CopyFileTo");  // empty stack
    EXPECT_EQ(host.Depth(), 0u);
    // Only new.txt and old.txt remain, so none of the failing calls left a file behind.
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
}

TEST(CopyFileTo, APathLongerThanItsFieldIsNeverUsedCut) {
    // Fields of 1024 (source) and 1204 (destination) units hold 1023 and 1203.
    const struct {
        size_t sourceLength;
        size_t destinationLength;
        bool copied;
    } kCases[] = {{1023, 100, true}, {1024, 100, false}, {100, 1203, true}, {100, 1204, false}};
    FakeHost host(4096);
    host.CallInit();
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.sourceLength) + " -> " + std::to_string(c.destinationLength));
        TempDir dir;
        const std::wstring source = PathOfLength(dir, c.sourceLength, L".src");
        // The cut text names a file too, so a cut copy would be seen.
        WriteText(source, "data");
        // One unit less is what a 1023-unit field would keep of a 1024-unit path, so `.src`
        // becomes `.sr` in the same folder.
        WriteText(source.substr(0, c.sourceLength - 1), "cut");
        // This also creates the destination's folders. CopyFileTo makes none itself, so in the
        // refused cases only the length can be the reason.
        const std::wstring destination = PathOfLength(dir, c.destinationLength, L".dst");
        CallCopy(host, source, destination);
        const std::optional<std::string> expected =
            c.copied ? std::optional<std::string>("data") : std::nullopt;
        EXPECT_EQ(ReadText(destination), expected);
        // A destination of 1204 units cut to 1203 would land in the same existing folder under a
        // name one unit shorter, so that name must stay unused.
        EXPECT_FALSE(Exists(destination.substr(0, c.destinationLength - 1)));
    }
}

std::optional<std::vector<std::wstring>> PendingRenames() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        // `nullopt` means the key could not be opened; a key without the value gives an empty list
        // instead.
        return std::nullopt;
    }
    std::vector<std::wstring> entries;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &bytes) ==
        ERROR_SUCCESS) {
        // The size comes in bytes, hence the division. The two extra zeros end the last text even
        // if the stored value lacks its terminator, so the reads below stay inside the buffer.
        std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 2, L'\0');
        RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &bytes);
        // Pairs of (path, new name) texts, the last one empty.
        for (size_t i = 0; i + 1 < data.size();) {
            // An empty text is a valid new name (a delete), so the walk goes by buffer size and
            // does not stop at the first empty one. Zeros at the end only add empty entries, which
            // match no path.
            const std::wstring text = data.data() + i;
            entries.push_back(text);
            i += text.size() + 1;
        }
    }
    RegCloseKey(key);
    return entries;
}

// Whether `path` waits for a delete (empty new name) at the next restart.
bool DeleteAtRestartPending(const std::wstring& path) {
    const auto entries = PendingRenames();
    if (!entries) return false;
    for (size_t i = 0; i + 1 < entries->size(); i += 2) {
        if ((*entries)[i] == L"\\??\\" + path && (*entries)[i + 1].empty()) return true;
    }
    return false;
}

TEST(RenameFile, MovesTheFileToTheFirstFreeNameAtTheLastDotAndDeletesItAtRestart) {
    const struct {
        const wchar_t* file;                // relative to a fresh folder
        std::vector<const wchar_t*> taken;  // other files there before the call
        const wchar_t* movedTo;             // nullptr: nothing moves
    } kCases[] = {
        {L"App\\core.dll", {}, L"App\\core1.tmp"},
        {L"App\\core.dll", {L"App\\core1.tmp"}, L"App\\core2.tmp"},
        {L"Tools.old\\tool", {}, L"Tools1.tmp"},  // the dot of a folder name: one folder up
        {L"App\\nodot", {}, nullptr},
    };
    FakeHost host;
    host.CallInit();
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(U(c.file)));
        TempDir dir;
        // The export cuts at the last dot of the whole path, so a dot in the temp folder's own
        // name would give the `nodot` case something to cut and spoil it.
        ASSERT_EQ(dir.path().find(L'.'), std::wstring::npos);
        const std::wstring file = dir / c.file;
        shelltest::MakeFolders(FolderOf(file));
        WriteText(file, "payload");
        for (const wchar_t* other : c.taken) WriteText(dir / other, "taken");

        // Capturing must begin before the call, since the export's debug lines are checked below.
        DebugCapture debug;
        host.Push(u"sentinel");
        host.Push(U(file));
        host.Call("RenameFile");
        EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
        host.Clear();

        // Names already in use are skipped, not overwritten: with core1.tmp taken, the file goes
        // to core2.tmp.
        for (const wchar_t* other : c.taken) EXPECT_EQ(ReadText(dir / other), "taken");
        // When nothing moves the target stays empty, and the last debug line is then expected to
        // be empty too.
        const std::wstring target = c.movedTo ? dir / c.movedTo : L"";
        if (c.movedTo) {
            EXPECT_FALSE(Exists(file));
            EXPECT_EQ(ReadText(target), "payload");
            EXPECT_TRUE(DeleteAtRestartPending(target));
        } else {
            EXPECT_EQ(ReadText(file), "payload");
        }
        const auto lines = debug.Lines();
        // Stops here with fewer than two lines, as `size() - 2` would wrap around.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], u"rename temp file:");
        EXPECT_EQ(lines.back(), U(target));
    }
}

TEST(RenameFile, AMissingFileLeavesNoDeleteAtRestartBehind) {
    TempDir dir;
    FakeHost host;
    host.CallInit();
    host.Push(U(dir / L"core.dll"));
    host.Call("RenameFile");
    host.Call("RenameFile");  // empty stack
    EXPECT_EQ(host.Depth(), 0u);
    // core1.tmp is the name the file would have received; a delete registered for it could later
    // hit an unrelated file.
    EXPECT_FALSE(DeleteAtRestartPending(dir / L"core1.tmp"));
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(RenameFile, APathLongerThanItsFieldIsNeverUsedCut) {
    FakeHost host(4096);
    host.CallInit();
    for (const size_t length : {size_t{1023}, size_t{1024}}) {
        SCOPED_TRACE(length);
        TempDir dir;
        // The eight units of `.longext` are replaced by the five of `1.tmp`, so the new name is
        // shorter than the old one and only the source length is tested. Cutting one unit leaves
        // the dot in place, so the full and the cut path would both move to the same name.
        const std::wstring file = PathOfLength(dir, length, L".longext");
        const std::wstring cut = file.substr(0, 1023);
        WriteText(file, "payload");
        if (length > 1023) WriteText(cut, "cut");
        host.Push(U(file));
        host.Call("RenameFile");
        const std::wstring moved = file.substr(0, file.rfind(L'.')) + L"1.tmp";
        // At 1023 units the file moves; at 1024 neither it nor the file with the cut name may.
        EXPECT_EQ(Exists(moved), length == 1023);
        EXPECT_EQ(Exists(file), length != 1023);
        if (length > 1023) {
            EXPECT_EQ(ReadText(cut), "cut");
        }
    }
}

TEST(DeletePathSilently, DeletesAWholeTreeButRefusesPathsItMustNotTake) {
    TempDir dir;
    shelltest::MakeFolders(dir / L"tree\\sub\\deeper");
    WriteText(dir / L"tree\\a.txt", "a");
    WriteText(dir / L"tree\\sub\\deeper\\b.txt", "b");
    WriteText(dir / L"single.lnk", "link");
    WriteText(dir / L"keep1.txt", "wild");
    shelltest::MakeFolders(dir / L"up");
    // 259 units fit the delete's field with the two zeros after; 260 do not.
    const std::wstring base = dir / L"len";
    shelltest::MakeFolders(base);
    // Folder, backslash and name add up to 259: a base of 60 units gets a name of 198.
    const std::wstring fits = base + L"\\" + std::wstring(259 - base.size() - 1, L'x');
    const std::wstring tooLong = fits + L"y";
    WriteText(fits, "259");
    // With its ending zero this path passes MAX_PATH, so it can only be created, and later looked
    // up, with the prefix; the delete gets it without.
    WriteText(L"\\\\?\\" + tooLong, "260");

    const struct {
        std::wstring path;
        bool result;
        std::wstring gone;  // what must have gone (true) or must still be there (false)
    } kCases[] = {
        {dir / L"tree", true, dir / L"tree"},
        {dir / L"single.lnk", true, dir / L"single.lnk"},
        {fits, true, fits},
        {tooLong, false, L"\\\\?\\" + tooLong},
        {dir / L"keep?.txt", false, dir / L"keep1.txt"},
        {dir / L"up\\..", false, dir / L"up"},
        {dir / L"absent", false, L""},
        {L"", false, L""},
    };
    // Among the refused paths, `keep?.txt` would match keep1.txt as a wildcard, and `up\..` means
    // the temp folder itself, with everything in it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(U(c.path)));
        EXPECT_EQ(zandor::DeletePathSilently(U(c.path)), c.result);
        // The absent and the empty path have no file to look for, so only their result counts.
        if (!c.gone.empty()) {
            EXPECT_EQ(Exists(c.gone), !c.result);
        }
    }
}

TEST(GetLogicalDriveLetters, ListsTheDrivesTheSystemReports) {
    std::u16string expected;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A: a mask with bits 2 and 3 set gives "CD".
        if (drives & (1u << i)) expected += static_cast<char16_t>(u'A' + i);
    }
    // Keeps the comparison from passing on two empty texts; the test expects a C drive.
    ASSERT_NE(expected.find(u'C'), std::u16string::npos);
    EXPECT_EQ(zandor::GetLogicalDriveLetters(), expected);
}

TEST(AppendPath, JoinsLikeTheShellAndRefusesWhatWouldPassMaxPath) {
    // 253 units: adding `\abc` makes 257, within the 259 that MAX_PATH leaves beside the zero,
    // while `\Uninstall.exe` would make 267.
    const std::u16string nearLimit = u"C:\\" + std::u16string(250, u'n');
    const struct {
        std::u16string base;
        std::u16string more;
        std::optional<std::u16string> joined;
    } kCases[] = {
        {u"C:\\a", u"b.exe", u"C:\\a\\b.exe"},
        {u"C:\\a\\", u"b.exe", u"C:\\a\\b.exe"},
        {u"C:\\a", u"\\b.exe", u"C:\\a\\b.exe"},
        {nearLimit, u"abc", nearLimit + u"\\abc"},
        {nearLimit, u"Uninstall.exe", std::nullopt},
        {std::u16string(2000, u'l'), u"x", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(c.base.substr(0, 20) + u" + " + c.more));
        EXPECT_EQ(zandor::AppendPath(c.base, c.more), c.joined);
    }
}

}  // namespace
