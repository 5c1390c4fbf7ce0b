// Where the uploads take the product install time from, with and without the product's
// "InstallTime" in the prefix's registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "RegistryScope.h"
#include "StatsServers.h"
#include "UploadSupport.h"

using fakehost::FakeHost;
using namespace statstest;

namespace {

TEST(UninstallUpload, SendsTheStoredInstallTimeOrNothingWhileInstallSendsTheCurrentTime) {
    const struct {
        const char* name;
        const char* upload;
        int type;
        const wchar_t* stored;  // null: the product's key is missing
        const char* want;       // null: the current local time
    } kCases[] = {
        {"uninstall, value present", "UninstallEndUpload", 3, L"20240102030405", "20240102030405"},
        {"uninstall, key missing", "UninstallEndUpload", 3, nullptr, ""},
        {"install ignores the value", "InstallEndUpload", 1, L"20240102030405", nullptr},
    };
    // One plug-in instance serves the three rows and Init runs before a value is set, so the
    // install time has to be read at the upload: the second row expects an empty field right after
    // the first sent a stored one.
    FakeHost host(1024, TEST_PLUGIN);
    host.CallInit();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RegistryValueScope value(L"SOFTWARE\\Harrowfield\\Roziduri", L"InstallTime", 0);
        if (c.stored) {
            value.SetText(c.stored);
        } else {
            value.RemoveKey();
        }
        const std::string token = UniqueToken();
        UseStatsUrl(HostileUrl("record", token));
        host.Push(u"Zandor");
        // Stamps taken on both sides of the call allow the clock to tick during it. Fixed-width
        // digits compare as text in time order.
        const std::string before = LocalStamp();
        host.Call(c.upload);
        const std::string after = LocalStamp();
        const std::vector<std::string> texts = RecordedTexts(Seen(token));
        ASSERT_EQ(texts.size(), 1u);
        // Field 2 is softinstalltime. A text that does not match also gives an empty field here,
        // which would equal the second row's expectation, but MatchStatText has failed the test by
        // then.
        const std::string sent = MatchStatText(texts[0], c.type, "Zandor")[2];
        if (c.want) {
            EXPECT_EQ(sent, c.want);
        } else {
            EXPECT_LE(before, sent);
            EXPECT_LE(sent, after);
        }
    }
}

}  // namespace
