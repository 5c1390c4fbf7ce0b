// The user id from the installer's file name: the real export in a copied host program, one
// per name, each with its own application-data folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "ShellTestSupport.h"
#include "UserIdCases.h"
#include "shell/UserData.h"

using fakehost::Utf8;
using shelltest::BinDir;
using shelltest::Child;
using shelltest::Exists;
using shelltest::TempDir;
using shelltest::U;
using shelltest::W;

namespace {

// The exit code that RunSaveVipNum requires of the child process; with any other code the test
// fails.
constexpr DWORD CHILD_RETURNED = 42;

// Runs SaveVipNum in a copy of the stand-in host named `name` under `dir`.
void RunSaveVipNum(const TempDir& dir, const std::wstring& name, const std::wstring& appData) {
    const std::wstring exe = dir / name;
    // A case name can bring its own folder, as "dl_7\setup.exe" does, and CopyFileW creates none.
    // Everything before the last backslash is therefore made first.
    shelltest::MakeFolders(exe.substr(0, exe.rfind(L'\\')));
    // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on and
    // then fails on the missing file as well.
    ASSERT_TRUE(CopyFileW((BinDir() + L"\\ShellChild.exe").c_str(), exe.c_str(), FALSE));
    // The copied program has the name under test, while the DLL is loaded from the build folder.
    // The quotes keep a path with blanks in one argument, and APPDATA is set for this child so
    // that the run writes below the test's own folder.
    Child child(exe, L"SaveVipNum \"" + BinDir() + L"\\ZandorSetup.dll\"", {L"APPDATA=" + appData});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(30000), CHILD_RETURNED);
}

std::wstring UserDataFile(const std::wstring& appData) {
    return appData + L"\\RozidUri\\userdata\\userdata.ini";
}

// An INI value keeps no blanks at its ends: the system's profile functions drop them.
std::wstring Trimmed(std::wstring text) {
    // Text made only of blanks is emptied here, because the search gives npos. The next line then
    // computes npos + 1 = 0 and erases from 0, which is valid on an empty string.
    text.erase(0, text.find_first_not_of(L' '));
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

// The value as the file holds it.
std::optional<std::wstring> SavedUserId(const std::wstring& appData) {
    const auto bytes = shelltest::ReadText(UserDataFile(appData));
    // A missing file gives nullopt, while a file without the section or key gives a marker text. A
    // failed comparison thus shows which of them was missing.
    if (!bytes) return std::nullopt;
    std::wstring text;
    // The bytes FF FE mark the file as UTF-16 little-endian, which matches wchar_t on Windows. A
    // file without them is read in the ANSI code page.
    if (bytes->size() >= 2 && (*bytes)[0] == '\xFF' && (*bytes)[1] == '\xFE') {
        text.assign(reinterpret_cast<const wchar_t*>(bytes->data() + 2), (bytes->size() - 2) / 2);
    } else {
        // This first call only counts the wide characters and the second one fills the buffer.
        // With the byte count passed in, no terminating zero is counted.
        const int units = MultiByteToWideChar(CP_ACP, 0, bytes->data(),
                                              static_cast<int>(bytes->size()), nullptr, 0);
        text.assign(static_cast<size_t>(units), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes->data(), static_cast<int>(bytes->size()), text.data(),
                            units);
    }
    const size_t section = text.find(L"[OrvaneUserData]");
    if (section == std::wstring::npos) return L"<no section>";
    // The leading line break makes sure that the key starts a line, so a longer key that merely
    // ends in "UserId" does not match.
    const size_t key = text.find(L"\nUserId=", section);
    if (key == std::wstring::npos) return L"<no key>";
    // 8 is the length of the searched text: the line break, six letters and the equals sign.
    const size_t start = key + 8;
    // If no line end follows, npos - start is more than what is left, and substr stops at the end
    // of the text.
    return text.substr(start, text.find_first_of(L"\r\n", start) - start);
}

TEST(SaveVipNum, WritesTheIdFromTheInstallerName) {
    for (const auto& c : shelltest::kUserIdCases) {
        SCOPED_TRACE(Utf8(c.name));
        // A new folder for each case, as an id saved by an earlier case would be kept and hide the
        // new one.
        TempDir dir;
        // The id is taken from the whole path, as the case "dl_7\setup.exe" with id "7\setup"
        // shows. An underscore in the temporary folder could change the results.
        ASSERT_EQ(dir.path().find(L'_'), std::wstring::npos);
        const std::wstring appData = dir / L"roaming";
        ASSERT_TRUE(CreateDirectoryW(appData.c_str(), nullptr));
        RunSaveVipNum(dir, W(c.name), appData);
        EXPECT_EQ(SavedUserId(appData), Trimmed(W(c.userId)));
    }
}

TEST(SaveVipNum, NeverChangesAnIdAlreadyThere) {
    TempDir dir;
    const std::wstring appData = dir / L"roaming";
    ASSERT_TRUE(CreateDirectoryW(appData.c_str(), nullptr));
    RunSaveVipNum(dir, L"viewer_setup_1025.exe", appData);
    RunSaveVipNum(dir, L"viewer_setup_77.exe", appData);
    // The second run also has to end normally, but its 77 must not replace the 1025 of the first.
    EXPECT_EQ(SavedUserId(appData), L"1025");
}

TEST(SaveVipNum, CreatesOnlyOneFolderLevelAndOtherwiseWritesNothing) {
    TempDir dir;
    const std::wstring appData = dir / L"missing\\roaming";
    RunSaveVipNum(dir, L"viewer_setup_1025.exe", appData);
    // The application-data folder lacks its parent too, so writing the file would take several new
    // levels. The child must still return normally and leave not even the first level behind.
    EXPECT_FALSE(Exists(dir / L"missing"));
}

TEST(ExpandEnvPath, ExpandsTheReferencesTheEnvironmentHolds) {
    // Far longer than MAX_PATH (260), so an expansion into a buffer of fixed path size would cut
    // it.
    const std::wstring longValue(3000, L'x');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZSHELLA", L"alpha"));
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZSHELLLONG", longValue.c_str()));
    // Null removes the variable. The result is not checked, because the call can fail when there
    // was no such variable.
    SetEnvironmentVariableW(L"ZSHELLUNSET", nullptr);
    const struct {
        std::wstring text;
        std::wstring expanded;
    } kCases[] = {
        {L"C:\\no\\reference", L"C:\\no\\reference"},
        {L"%ZSHELLA%\\RozidUri\\", L"alpha\\RozidUri\\"},
        {L"%zshella%", L"alpha"},  // names without case, as the system reads them
        {L"%ZSHELLUNSET%\\x", L"%ZSHELLUNSET%\\x"},
        {L"50%", L"50%"},
        {L"%ZSHELLLONG%\\y", longValue + L"\\y"},
        {L"", L""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(U(c.text.substr(0, 40))));
        EXPECT_EQ(zandor::ExpandEnvPath(U(c.text)), U(c.expanded));
    }
}

}  // namespace
