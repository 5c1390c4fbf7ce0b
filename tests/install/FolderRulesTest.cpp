// The install folder's rules. Expected values follow the rules of the wizard as a person sees
// them (drive letters, the 14-unit floor, the shell's one-backslash join), written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "frame/Text.h"
#include "install/FolderRules.h"
#include "install/FolderSafety.h"

#ifdef _WIN32
#include <windows.h>
#include <shlwapi.h>

#include "frame/Wide.h"
#endif

using namespace zandor;

namespace {

std::string U8(std::u16string_view text) {
    return ToUtf8(text);
}

TEST(InstallFolder, DefaultFolderGetsOneBackslashAndTheProductFolder) {
    const struct {
        const char16_t* program;
        const char16_t* want;
    } kCases[] = {
        {u"C:\\Program Files (x86)", u"C:\\Program Files (x86)\\RozidUri"},
        {u"D:\\", u"D:\\RozidUri"},
        {u"", u"\\RozidUri"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.program));
        EXPECT_EQ(DefaultInstallFolder(c.program), c.want);
    }
}

// What GetInstDir reports for a path box text and ShowInstall's sub-folder.
TEST(InstallFolder, ComposedFolderAppendsSubFolderAndRaisesTheDriveLetter) {
    const std::u16string long259(259, u'x');
    const std::u16string box250 = u"C:\\" + std::u16string(247, u'a');
    const struct {
        std::u16string box;
        std::u16string sub;
        size_t capacity;
        std::u16string want;
    } kCases[] = {
        {u"c:\\apps\\RozidUri", u"", 1024, u"C:\\apps\\RozidUri"},
        {u"c:\\apps", u"2.0", 1024, u"C:\\apps\\2.0"},
        {u"C:\\apps\\", u"2.0", 1024, u"C:\\apps\\2.0"},
        {u"C:\\apps", u"\\\\2.0", 1024, u"C:\\apps\\2.0"},
        {u"", u"2.0", 1024, u"2.0"},
        {u"", u"", 1024, u""},
        {u"ä:\\x", u"", 1024, u"ä:\\x"},  // only a to z are raised
        // The join would pass the shell's 260 units: the box text stays as it is.
        {box250, u"0123456789", 1024, box250},
        // A box text longer than the field is cut before the join.
        {u"d:\\abcdef", u"", 5, u"D:\\a"},
        {u"d:\\ab", u"c", 6, u"D:\\ab"},
        {u"x", long259, 1024, u"X"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.box) + " + " + U8(c.sub));
        EXPECT_EQ(ComposeInstallFolder(c.box, c.sub, c.capacity), c.want);
    }
}

TEST(InstallFolder, OnlyDriveRootedFoldersOfMoreThan14UnitsPass) {
    const struct {
        const char16_t* folder;
        bool shape;
        bool longEnough;
    } kCases[] = {
        {u"C:\\Program Files\\RozidUri", true, true},
        {u"C:\\RozidUri", true, false},            // 11 units
        {u"C:\\", true, false},                    // a drive root
        {u"C:\\RozidUri\\ab", true, false},        // exactly 14
        {u"C:\\RozidUri\\abc", true, true},        // 15
        {u"c:\\Program Files\\RozidUri", false, true},  // the window raises it first
        {u"Q:\\Program Files\\RozidUri", false, true},  // no such drive
        {u"Program Files\\RozidUri", false, true},      // relative
        {u"C:Program Files\\RozidUri", false, true},    // "C:x": relative to the drive
        {u"\\\\server\\share\\RozidUri", false, true},
        {u"C", false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.folder));
        EXPECT_EQ(HasDriveShape(c.folder, u"CDZ"), c.shape);
        EXPECT_EQ(IsLongEnoughForInstall(c.folder), c.longEnough);
    }
}

// The text's rules are applied to the folder the system resolves, and some folders are never
// install folders. Under Wine the resolved column is what GetFullPathNameW gives.
TEST(InstallFolder, ResolvedFolderIsJudgedNotItsText) {
    const ProtectedFolders system{u"C:\\windows",
                                  {u"C:\\Program Files", u"C:\\Program Files (x86)"},
                                  u"C:\\users\\zandor"};
    const struct {
        const char16_t* typed;
        const char16_t* resolved;
        bool refused;
    } kCases[] = {
        {u"C:\\Windows\\..\\..", u"C:\\", true},
        {u"C:\\.\\.\\.\\.\\.\\.\\.", u"C:\\", true},
        {u"D:\\", u"D:\\", true},
        {u"C:\\Windows", u"C:\\Windows", true},
        {u"C:\\Windows\\System32\\..\\Temp\\RozidUri", u"C:\\Windows\\Temp\\RozidUri", true},
        {u"C:\\Program Files\\..\\Program Files (x86)", u"C:\\Program Files (x86)", true},
        {u"C:\\Program Files\\", u"C:\\Program Files\\", true},
        {u"C:\\Users\\Zandor\\.", u"C:\\Users\\Zandor", true},
        {u"C:\\Program Files\\RozidUri", u"C:\\Program Files\\RozidUri", false},
        {u"C:\\users\\zandor\\apps\\RozidUri", u"C:\\users\\zandor\\apps\\RozidUri", false},
        {u"C:\\windowsapps\\RozidUri", u"C:\\windowsapps\\RozidUri", false},  // a prefix, not below
        {u"C:\\a\\b\\..\\..\\..\\RozidUri\\x", u"C:\\RozidUri\\x", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.typed));
#ifdef _WIN32
        wchar_t full[MAX_PATH] = {};
        ASSERT_GT(GetFullPathNameW(zandor::AsWide(c.typed), MAX_PATH, full, nullptr), 0u);
        EXPECT_EQ(std::u16string(zandor::FromWide(full)), c.resolved);
#endif
        EXPECT_EQ(IsProtectedInstallFolder(c.resolved, system), c.refused);
    }
}

TEST(InstallFolder, ChainCreatesEveryFolderFromTheDriveDown) {
    const struct {
        const char16_t* path;
        std::vector<std::u16string> want;
    } kCases[] = {
        {u"D:\\A\\B", {u"D:", u"D:\\A", u"D:\\A\\B"}},
        {u"D:\\A\\B\\", {u"D:", u"D:\\A", u"D:\\A\\B"}},
        {u"D:\\", {u"D:"}},
        {u"A", {u"A"}},
        {u"", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.path));
        EXPECT_EQ(FolderChain(c.path), c.want);
    }
}

// Message 2026: the bar shows done x 100 / total; the 32-bit product would wrap at 2^32.
TEST(ProgressMessage, PercentIsTakenIn64Bits) {
    const struct {
        uint32_t done;
        uint32_t total;
        std::optional<int32_t> want;
    } kCases[] = {
        {50, 200, 25},
        {100, 100, 100},
        {50000000, 100000000, 50},  // the product 5e9 passes 2^32
        {4294967295u, 4294967295u, 100},
        {3, 1, 300},  // more than the total is the script's business; the bar clamps
        {4294967295u, 1, 2147483647},
        {0, 7, 0},
        {1, 3, 33},
        {5, 0, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
        EXPECT_EQ(ProgressPercent(c.done, c.total), c.want);
    }
}

TEST(SilentInstall, OnlyTheFileNameCounts) {
    const struct {
        const char16_t* path;
        bool silent;
    } kCases[] = {
        {u"C:\\dl\\zandor_setup_SILENT.exe", true},
        {u"C:\\dl\\zandor_setup_silent.exe", true},
        {u"C:\\dl\\zandor_setup_SiLeNt_2.exe", true},
        {u"C:\\dl_SILENT\\zandor_setup.exe", false},
        {u"zandor_silent", true},
        {u"C:\\dl\\zandorsilent.exe", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.path));
        EXPECT_EQ(IsSilentFileName(c.path), c.silent);
    }
}

#ifdef _WIN32
// The join against the shell's own PathAppendW, for plain folder names.
class AppendLikeShell : public testing::TestWithParam<std::pair<const char16_t*, const char16_t*>> {};

TEST_P(AppendLikeShell, SameAsPathAppendW) {
    const auto [base, more] = GetParam();
    wchar_t field[1024] = {};
    std::char_traits<char16_t>::copy(zandor::AsUtf16(field), base,
                                     std::char_traits<char16_t>::length(base));
    const bool shellOk = PathAppendW(field, zandor::AsWide(more)) != FALSE;
    const auto ours = AppendFolderName(base, more);
    ASSERT_EQ(ours.has_value(), shellOk);
    if (shellOk) EXPECT_EQ(*ours, std::u16string(zandor::AsUtf16(field)));
}

INSTANTIATE_TEST_SUITE_P(
    PlainNames, AppendLikeShell,
    testing::Values(std::pair{u"C:\\apps", u"2.0"}, std::pair{u"C:\\apps\\", u"2.0"},
                    std::pair{u"C:\\apps", u"\\2.0"}, std::pair{u"C:\\", u"RozidUri"},
                    std::pair{u"C:\\apps", u"a\\b"}, std::pair{u"C:\\Program Files", u"Zandor 2"}));
#endif

}  // namespace
