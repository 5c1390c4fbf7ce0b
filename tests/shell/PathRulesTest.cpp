// The portable path and name rules, with cases taken from the installer's documented examples.
#include "shell/PathRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ParentFolderCases.h"
#include "UserIdCases.h"
#include "frame/Text.h"

namespace {

using zandor::ToUtf8;

// Two rows fix the limit on the parent's length: cutting "abcd\e" leaves 4 units and is accepted,
// cutting "abc\d" leaves 3 and gives the argument back whole.
TEST(ParentFolderOf, DropsOneTrailingBackslashAndKeepsShortParentsWhole) {
    for (const auto& c : shelltest::kParentFolderCases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(zandor::ParentFolderOf(c.path), c.parent);
    }
}

// Builds the set of occupied names "<stem>1.tmp" to "<stem><last>.tmp". With `last` at 9 the next
// free number is 10, so the result grows by one unit.
std::set<std::u16string> Taken(const char16_t* stem, int last) {
    std::set<std::u16string> names;
    for (int n = 1; n <= last; ++n) names.insert(stem + zandor::ToDecimal(n) + u".tmp");
    return names;
}

// An empty result stands for both kinds of refusal: a path without a dot, and a name that does not
// fit `capacity` with its terminator. "C:\ab10.tmp" has 11 units and needs 12, so a capacity of 11
// refuses it.
TEST(FirstFreeRenameName, CountsFromOneAtTheLastDotAnywhereInThePath) {
    const struct {
        const char16_t* path;
        std::set<std::u16string> taken;
        size_t capacity;
        const char16_t* name;
    } kCases[] = {
        {u"C:\\App\\core.dll", {}, 1024, u"C:\\App\\core1.tmp"},
        {u"C:\\App\\core.dll", Taken(u"C:\\App\\core", 1), 1024, u"C:\\App\\core2.tmp"},
        {u"C:\\App\\core.dll", Taken(u"C:\\App\\core", 9), 1024, u"C:\\App\\core10.tmp"},
        {u"C:\\App\\a.b.c", {}, 1024, u"C:\\App\\a.b1.tmp"},
        {u"C:\\Tools.old\\tool", {}, 1024, u"C:\\Tools1.tmp"},  // one folder up
        {u"C:\\App\\core", {}, 1024, u""},
        {u"", {}, 1024, u""},
        // "C:\ab1.tmp" is 10 units: with its terminator it fits 11 units, not 10.
        {u"C:\\ab.dll", {}, 11, u"C:\\ab1.tmp"},
        {u"C:\\ab.dll", {}, 10, u""},
        {u"C:\\ab.dll", Taken(u"C:\\ab", 9), 11, u""},  // "C:\ab10.tmp" would be cut
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.path) + " capacity " + std::to_string(c.capacity));
        // The set lookup takes the place of the disk, so no row depends on files that really
        // exist.
        const auto exists = [&](const std::u16string& name) { return c.taken.count(name) != 0; };
        EXPECT_EQ(zandor::FirstFreeRenameName(c.path, exists, c.capacity), c.name);
    }
}

// The prefix "C:\dl\" holds neither "_" nor ".exe", so the table's name alone decides the result.
TEST(UserIdFromModulePath, TakesTheTextBetweenTheLastUnderscoreAndTheLastExe) {
    for (const auto& c : shelltest::kUserIdCases) {
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(zandor::UserIdFromModulePath(std::u16string(u"C:\\dl\\") + c.name), c.userId);
    }
    // These rows are whole paths, because the prefix above would hide the empty one. In
    // "setup_12.exe.exe" the last ".exe" is the second, which leaves "12.exe".
    const struct {
        const char16_t* path;
        const char16_t* userId;
    } kEdges[] = {
        {u"", u"8"},
        {u"C:\\dl\\setup_12.exe_x", u"8"},  // the "_" after the ".exe"
        {u"C:\\dl\\setup_12.exe.exe", u"12.exe"},
    };
    for (const auto& c : kEdges) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(zandor::UserIdFromModulePath(c.path), c.userId);
    }
}

// A path must name something below a drive or share root, with no wildcard and no ".." part.
// "C:\a\.\..\b" is refused even though it resolves to "C:\b", which lies below the root.
TEST(IsDeletablePath, RefusesWhatASilentRecursiveDeleteMustNeverGet) {
    const std::u16string longest = u"C:\\" + std::u16string(256, u'a');  // 259 units
    // The rows own their strings: `longest + u"a"` is a temporary, and a pointer into it would
    // dangle once the table is built.
    const struct {
        std::u16string path;
        bool deletable;
    } kCases[] = {
        {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Vesko软件\\Zandor", true},
        {u"C:\\Users\\Public\\Desktop\\Zandor.lnk", true},
        {u"C:\\a", true},
        {u"\\\\server\\share\\folder", true},
        {longest, true},
        {longest + u"a", false},  // 260 units would leave no room for the list's end
        {u"", false},
        {u"C:", false},
        {u"C:\\", false},
        {u"C:/", false},
        {u"c:\\\\", false},
        {u"\\", false},
        {u"\\\\?\\C:\\", false},
        {u"\\\\server\\share", false},
        {u"\\\\server\\share\\", false},
        {u"C:\\a\\..", false},
        {u"C:\\a\\.\\..\\b", false},
        {u"C:\\a\\*", false},
        {u"C:\\a\\b?.lnk", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(zandor::IsDeletablePath(c.path), c.deletable);
    }
}

}  // namespace
