// Init, the slot exports and the small constant exports, called by name like the host does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"

using fakehost::FakeHost;
using Entries = std::vector<std::u16string>;

namespace {

// Calls Init twice and reads back the host's ordered record of registrations, so a second Init
// must register again, with the same module and the same function pointer.
TEST(FrameExports, InitRegistersTheCallbackForTheDllItselfEachTime) {
    FakeHost host;
    host.CallInit();
    host.CallInit();
    const auto registrations = host.Registrations();
    ASSERT_EQ(registrations.size(), 2u);
    for (const auto& r : registrations) {
        EXPECT_EQ(r.module, host.Module());
        ASSERT_NE(r.callback, nullptr);
        // The callback is called directly here, without SendUnloadNotifications, so its answer of
        // 0 to the unload notice can be checked.
        EXPECT_EQ(r.callback(NSPIM_GUIUNLOAD), 0u);
    }
    EXPECT_EQ(registrations[0].callback, registrations[1].callback);
}

// The sentinel pushed before the call shows both halves of the rule: two entries afterwards mean
// that nothing was popped and exactly one text was added on top.
TEST(FrameExports, ConstantExportsPushOneTextAboveWhatWasThere) {
    FakeHost host;
    host.CallInit();
    const struct {
        const char* name;
        const char16_t* pushed;
    } kCases[] = {{"GetSrcSoftID", u"8"}, {"GetCallbackMsg", u"2026"}, {"GetCallbackWnd", u"0"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        host.Push(u"sentinel");
        host.Call(c.name);
        EXPECT_EQ(host.Entries(), (Entries{c.pushed, u"sentinel"}));
        // One host serves all the cases, so its stack is emptied before the next name.
        host.Clear();
    }
}

// The sentinel under the argument must survive: had the export popped nothing, two entries would
// remain, and had it popped twice, none. The argument that is no number must be taken off as well,
// or later pops of the script would be shifted by one.
TEST(FrameExports, SlotExportsPopExactlyTheirIntegerEvenWhenItIsNotANumber) {
    FakeHost host;
    host.CallInit();
    const char* kSlots[] = {"OnSetup", "OnSetupPost", "OnUninstall", "OnRepair", "OnInstallRecSoft",
                            "?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z"};
    for (const char* name : kSlots) {
        SCOPED_TRACE(name);
        for (const char16_t* argument : {u"12", u"not a number"}) {
            host.Push(u"sentinel");
            host.Push(argument);
            host.Call(name);
            EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
            host.Clear();
        }
        host.Call(name);  // an empty stack clears the slot and pushes nothing
        EXPECT_EQ(host.Depth(), 0u);
    }
}

// The export is looked up by its full C++ name, which carries the parameter types: a changed
// signature changes that name, and a script calling the old one no longer finds it.
TEST(FrameExports, SetRtlHasOnlyItsDecoratedName) {
    FakeHost host;
    EXPECT_NE(host.Proc("?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z"), nullptr);
    EXPECT_EQ(host.Proc("SetRTL"), nullptr);
    EXPECT_EQ(host.Proc("SetRTLImpl"), nullptr);
}

TEST(FrameExports, OutPutMyStringWritesOneDebuggerLine) {
    FakeHost host;
    host.CallInit();
    // With 300 units the first argument overflows both fields. The prefix takes 10 units, so 249
    // of the a's fill the line up to 259, and the hyphen and the second argument fall off the end.
    const std::u16string longA(300, u'a');
    const struct {
        Entries arguments;  // first argument first
        std::u16string line;
    } kCases[] = {
        {{u"C:\\Zandor", u"安装"}, u"nsis path:C:\\Zandor-安装"},
        {{u"only"}, u"nsis path:only-"},
        {{}, u"nsis path:-"},
        // A is cut to 259 units by its field, then the line to 259 units.
        {{longA, u"b"}, u"nsis path:" + std::u16string(249, u'a')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(fakehost::Utf8(c.line));
        // Built anew in each round, so the captured lines are those of this case alone.
        fakehost::DebugCapture capture;
        // Pushed from last to first, which leaves the first argument on top, where the export pops
        // it first.
        for (auto it = c.arguments.rbegin(); it != c.arguments.rend(); ++it) host.Push(*it);
        host.Call("OutPutMyString");
        EXPECT_EQ(host.Depth(), 0u);
        EXPECT_EQ(capture.Lines(), Entries{c.line});
    }
    // Two arguments are popped, no more.
    host.Push(u"sentinel");
    host.Push(u"b");
    host.Push(u"a");
    host.Call("OutPutMyString");
    EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
}

}  // namespace
