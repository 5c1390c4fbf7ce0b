// The all-users shortcuts, read back through the shell's own link interfaces. One test, since
// the links are machine-wide and parallel tests would see each other's.
#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ShellTestSupport.h"
#include "frame/PluginState.h"
#include "install/LinkFolder.h"
#include "shell/Shortcuts.h"
#include "ui/WizardRegistry.h"

// The plug-in's own objects are linked in: these reach its state, not the loaded DLL's.
extern "C" void __cdecl Init(HWND, int, wchar_t*, stack_t**, extra_parameters*);
extern "C" void __cdecl CreateStartMenuLink(HWND, int, wchar_t*, stack_t**, extra_parameters*);

using fakehost::DebugCapture;
using fakehost::FakeHost;
using fakehost::Utf8;
using shelltest::Exists;
using shelltest::TempDir;
using shelltest::U;
using shelltest::W;
using Entries = std::vector<std::u16string>;

namespace {

// Gives an empty string on failure. The path belongs to the caller and is freed either way, as
// CoTaskMemFree accepts null.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
    CoTaskMemFree(path);
    return result;
}

struct Link {
    std::wstring target;
    std::wstring workingDirectory;
    std::wstring iconPath;
    int iconIndex;
};

// EXPECT_EQ needs this to compare links inside an optional, and the stream operator below to print
// them when they differ.
bool operator==(const Link& a, const Link& b) {
    return a.target == b.target && a.workingDirectory == b.workingDirectory &&
           a.iconPath == b.iconPath && a.iconIndex == b.iconIndex;
}

std::ostream& operator<<(std::ostream& out, const Link& link) {
    return out << "{" << Utf8(U(link.target)) << ", " << Utf8(U(link.workingDirectory)) << ", '"
               << Utf8(U(link.iconPath)) << "', " << link.iconIndex << "}";
}

std::optional<Link> ReadLink(const std::wstring& path) {
    // A missing file is an ordinary answer, since some cases expect no link. Failing to create the
    // COM object is a test failure.
    if (!Exists(path)) return std::nullopt;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink)))) {
        ADD_FAILURE() << "no ShellLink object";
        return std::nullopt;
    }
    std::optional<Link> link;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {}, directory[MAX_PATH] = {}, icon[MAX_PATH] = {};
            // Starts at -1, which no case expects, so an icon query that fails cannot pass for
            // index 0.
            int index = -1;
            // SLGP_RAWPATH gives the target as stored, with no environment variables expanded.
            shellLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
            shellLink->GetWorkingDirectory(directory, MAX_PATH);
            shellLink->GetIconLocation(icon, MAX_PATH, &index);
            link = Link{target, directory, icon, index};
        }
        file->Release();
    }
    shellLink->Release();
    return link;
}

// Where Wine keeps a file on the Linux side, as UTF-8; none outside Wine.
std::optional<std::string> UnixPathOf(const std::wstring& path) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    // Looked up at run time because only Wine's kernel32 has this function; linking to it directly
    // would keep the test from loading on Windows.
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return std::nullopt;
    char* name = unixName(path.c_str());
    if (!name) return std::nullopt;
    std::string result = name;
    // The name comes from the process heap and has to go back there, after it has been copied.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// The Linux file seen through Wine's drive for the Linux root.
bool ExistsOnLinux(const std::string& unixPath) {
    // The length -1 makes the count include the terminator, and invalid UTF-8 gives 0. For "/a" it
    // is 3 units; cutting the terminator and turning the slash leads to "Z:\a".
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, unixPath.c_str(), -1, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, wide.data(), units);
    wide.resize(wide.size() - 1);
    for (auto& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return Exists(L"Z:" + wide);
}

// Wine 8 relays OutputDebugStringW through the ANSI code page, so a captured line may hold
// the ANSI form of the text the plug-in wrote.
std::u16string AnsiRoundTrip(const std::u16string& text) {
    // Goes to the ANSI code page and back, so characters which that page lacks come out as its
    // substitutes. Both counts include the terminator, and `c_str()` at the end drops it again.
    const std::wstring wide = W(text);
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    std::wstring back(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, back.data(), units);
    return U(back.c_str());
}

void ExpectDebugLines(const std::vector<std::u16string>& lines, const Entries& expected) {
    // The counts must agree first, because the loop uses one index for both lists. Order matters
    // too: each line is compared with the one at the same place.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i] == expected[i] || lines[i] == AnsiRoundTrip(expected[i]))
            << Utf8(lines[i]) << " is not " << Utf8(expected[i]);
    }
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first, as the subtraction below would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Wine starts its menu builder for every link saved under a menu or desktop folder; it may
// still hold a link open when the test deletes the folder. Windows has no such process.
class NoMenuBuilder {
public:
    // Adds to the overrides already set: "x=n" becomes "x=n;winemenubuilder.exe=d", where "d"
    // disables the program. The destructor puts the old value back, or removes the variable if
    // there was none.
    NoMenuBuilder() {
        wchar_t old[1024] = {};
        m_had = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", old, 1024) > 0;
        m_old = old;
        const std::wstring value = (m_had ? m_old + L";" : L"") + L"winemenubuilder.exe=d";
        SetEnvironmentVariableW(L"WINEDLLOVERRIDES", value.c_str());
    }
    ~NoMenuBuilder() { SetEnvironmentVariableW(L"WINEDLLOVERRIDES", m_had ? m_old.c_str() : nullptr); }

private:
    bool m_had = false;
    std::wstring m_old;
};

// ReadLink creates COM objects on the test's thread, so this must exist before its first call and
// outlive the last.
class ComApartment {
public:
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
};

// The steps build on one another: clear old links, write and replace them, use a lent folder,
// delete them, then try folders that must create nothing. The last part relies on the deletion
// before it, because it checks that no links exist.
TEST(Shortcuts, WrittenReplacedRemovedAndNeverFromAnUnusableFolder) {
    NoMenuBuilder noMenuBuilder;
    ComApartment com;
    const std::wstring group = KnownFolder(FOLDERID_CommonPrograms) + L"\\Vesko软件";
    const std::wstring product = group + L"\\Zandor";
    const std::wstring uninstallLink = product + L"\\卸载Zandor.lnk";
    const std::wstring productLink = product + L"\\Zandor.lnk";
    const std::wstring desktopLink = KnownFolder(FOLDERID_PublicDesktop) + L"\\Zandor.lnk";
    // If a known folder could not be found, `group` would have 8 units and `desktopLink` 11, so
    // both checks stop the test before it works on paths without a drive.
    ASSERT_GT(group.size(), 12u);
    ASSERT_GT(desktopLink.size(), 11u);

    FakeHost host(4096);
    host.CallInit();
    // Removes links left by an earlier run, which would otherwise pass for new ones.
    host.Call("DeleteStartMenuLink");
    ASSERT_FALSE(Exists(product));
    ASSERT_FALSE(Exists(desktopLink));

    TempDir dir;
    const std::wstring t = dir.path();
    // Parent plus "\Viewboot.exe" fits MAX_PATH; the folder plus "\Uninstall.exe" does not.
    const std::wstring longParent = t + L"\\" + std::wstring(244 - t.size() - 1, L'p');
    // `longParent` has 244 units. The launcher path adds 13 and makes 257, which fits MAX_PATH
    // (260) with its terminator; the folder has 248, and "\Uninstall.exe" brings it to 262. This
    // row must stay first: it expects no uninstall link, and nothing clears the links between
    // rows.
    const struct {
        std::wstring folder;
        std::optional<Link> uninstall;
        Link launcher;
    } kCases[] = {
        {longParent + L"\\2.0", std::nullopt, {longParent + L"\\Viewboot.exe", longParent, L"", 0}},
        {t + L"\\Apps\\RozidUri\\2.0",
         Link{t + L"\\Apps\\RozidUri\\2.0\\Uninstall.exe", t + L"\\Apps\\RozidUri\\2.0", L"", 0},
         {t + L"\\Apps\\RozidUri\\Viewboot.exe", t + L"\\Apps\\RozidUri", L"", 0}},
        {t + L"\\Apps\\RozidUri\\2.0\\",
         Link{t + L"\\Apps\\RozidUri\\2.0\\Uninstall.exe", t + L"\\Apps\\RozidUri\\2.0", L"", 0},
         {t + L"\\Apps\\RozidUri\\Viewboot.exe", t + L"\\Apps\\RozidUri", L"", 0}},
        // The parent C: is too short: the launcher is looked for in the folder itself.
        {L"C:\\Zandor",
         Link{L"C:\\Zandor\\Uninstall.exe", L"C:\\Zandor", L"", 0},
         {L"C:\\Zandor\\Viewboot.exe", L"C:\\Zandor", L"", 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(U(c.folder)));
        // Made anew for each row, so the lines checked below come from this row alone.
        DebugCapture debug;
        // Lies below the arguments to show that each export takes exactly its one folder off the
        // stack and leaves nothing behind.
        host.Push(u"sentinel");
        host.Push(U(c.folder));
        host.Call("CreateStartMenuLinkEx");
        host.Push(U(c.folder));
        host.Call("CreateDesktopLinkEx");
        EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
        host.Clear();
        // Each case replaces the links of the one before.
        EXPECT_EQ(ReadLink(uninstallLink), c.uninstall);
        EXPECT_EQ(ReadLink(productLink), c.launcher);
        EXPECT_EQ(ReadLink(desktopLink), c.launcher);
        // The uninstall path is expected in the output even in the first row, where no such link
        // is written.
        ExpectDebugLines(debug.Lines(), {U(uninstallLink), U(productLink), U(desktopLink)});
    }

    if (const auto unixPath = UnixPathOf(uninstallLink)) {
        // Checks that the Chinese names reach the Linux file system as UTF-8; reading the link
        // back through Windows calls alone would not show this.
        EXPECT_TRUE(EndsWith(*unixPath, u8"/Vesko软件/Zandor/卸载Zandor.lnk")) << *unixPath;
        EXPECT_TRUE(ExistsOnLinux(*unixPath)) << *unixPath;
    } else {
        ADD_FAILURE() << "not under Wine: the Linux side cannot be seen";
    }

    {
        // With an install window open, CreateStartMenuLink takes the folder the window lends.
        SCOPED_TRACE("CreateStartMenuLink with a window");
        // A reference to the plug-in's own slot for the install window, so storing a pointer there
        // makes the window count as open.
        auto& open = zandor::ui::OpenWizard(zandor::ui::WizardKind::Install);
        // Only an address is needed, not a real window: the reader set below returns its folder
        // without looking at its argument. Static storage keeps the address valid.
        alignas(8) static char window[8];
        open.store(reinterpret_cast<zandor::ui::Wizard*>(window));
        zandor::SetInstallFolderReader(
            [](CInputSetting&) { return std::u16string(u"C:\\Lent\\3.1"); });
        // The earlier `CallInit` served the loaded DLL. The objects linked into this program have
        // separate state and need their own Init before the export is called.
        host.Call(&Init);
        host.Call(&CreateStartMenuLink);
        // Both settings are global, so they are undone before the checks; anything run later would
        // otherwise still find a window open.
        zandor::SetInstallFolderReader(nullptr);
        open.store(nullptr);
        EXPECT_EQ(host.Depth(), 0u);
        EXPECT_EQ(ReadLink(uninstallLink),
                  (Link{L"C:\\Lent\\3.1\\Uninstall.exe", L"C:\\Lent\\3.1", L"", 0}));
        EXPECT_EQ(ReadLink(productLink), (Link{L"C:\\Lent\\Viewboot.exe", L"C:\\Lent", L"", 0}));
    }

    // Takes away the desktop link alone; the start menu links have to survive it.
    zandor::DeleteDesktopLink();
    EXPECT_FALSE(Exists(desktopLink));
    EXPECT_TRUE(Exists(productLink));

    // Puts the desktop link back, so that the next step can show DeleteStartMenuLink removing it
    // along with the product folder.
    host.Push(U(t + L"\\Apps\\RozidUri\\2.0"));
    host.Call("CreateDesktopLinkEx");
    ASSERT_TRUE(Exists(desktopLink));
    {
        DebugCapture debug;
        host.Call("DeleteStartMenuLink");
        // Only the desktop link's path is expected in the output, although the start menu links go
        // in the same call.
        ExpectDebugLines(debug.Lines(), {U(desktopLink)});
    }
    EXPECT_FALSE(Exists(product));
    EXPECT_FALSE(Exists(desktopLink));
    EXPECT_TRUE(Exists(group));        // the group folder stays, even when empty
    host.Call("DeleteStartMenuLink");  // nothing left to delete: nothing happens
    EXPECT_EQ(host.Depth(), 0u);
    EXPECT_TRUE(Exists(group));

    const std::u16string overlong = u"C:\\" + std::u16string(1021, u'o');  // 1024 units
    // A row without a folder pushes nothing, which is a different case from pushing an empty text.
    const struct {
        const char* what;
        const char* exportName;
        std::optional<std::u16string> folder;
    } kUnusable[] = {
        {"empty stack", "CreateStartMenuLinkEx", std::nullopt},
        {"empty stack", "CreateDesktopLinkEx", std::nullopt},
        {"empty text", "CreateStartMenuLinkEx", u""},
        {"empty text", "CreateDesktopLinkEx", u""},
        {"too long for its field", "CreateStartMenuLinkEx", overlong},
        {"too long for its field", "CreateDesktopLinkEx", overlong},
        {"no install window open", "CreateStartMenuLink", std::nullopt},
    };
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(std::string(c.exportName) + ", " + c.what);
        if (c.folder) host.Push(*c.folder);
        host.Call(c.exportName);
        // A refused folder must still be taken off the stack, and a call on an empty stack must
        // not push anything.
        EXPECT_EQ(host.Depth(), 0u);
        // Both were absent before the loop, so a link found here could only come from the export
        // just called.
        EXPECT_FALSE(Exists(product));
        EXPECT_FALSE(Exists(desktopLink));
    }
}

}  // namespace
