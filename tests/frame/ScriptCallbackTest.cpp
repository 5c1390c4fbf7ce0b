// White-box: the plug-in's objects are linked in, so the slots and RunScriptCallback are reachable.
#include "frame/ScriptCallback.h"

#include <gtest/gtest.h>

#include <thread>

#include "FakeHost.h"
#include "frame/PluginState.h"

// Declared by hand so that the tests call the functions linked into this program, whose State()
// they can read, and not the DLL's own copies.
extern "C" void __cdecl Init(HWND, int, wchar_t*, stack_t**, extra_parameters*);
extern "C" void __cdecl OnSetup(HWND, int, wchar_t*, stack_t**, extra_parameters*);

using fakehost::FakeHost;

namespace {

// A made-up handle that is merely passed along and compared, so no real window is needed.
HWND SomeWindow() {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
}

// A slot of 5 reaches the host as position 4, since the script counts from one and the host from
// zero. An unset slot still makes a call, with position -1.
TEST(RunScriptCallback, PassesTheSlotCountedFromZeroAndTheWindow) {
    FakeHost host;
    host.Call(&Init);
    host.Push(u"5");
    host.Call(&OnSetup);
    zandor::RunScriptCallback(zandor::State().setupSlot.load(), SomeWindow());
    host.Call(&OnSetup);  // empty stack: the slot becomes unset
    zandor::RunScriptCallback(zandor::State().setupSlot.load(), nullptr);
    const auto calls = host.RunnerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].position, 4);
    EXPECT_EQ(calls[0].window, SomeWindow());
    EXPECT_EQ(calls[1].position, -1);
}

// The script function sleeps for 50 ms before it sets its flag, so a RunScriptCallback that
// returned early would find the flag still false. The plain bools need no lock: both are written
// on the worker and read on the test's thread after join.
TEST(RunScriptCallback, RunsOnTheCallingThreadAndWaitsForTheScript) {
    FakeHost host;
    host.Call(&Init);
    bool scriptDone = false;
    host.onRun = [&](int, HWND) {
        Sleep(50);
        scriptDone = true;
        return 0;
    };
    DWORD workerId = 0;
    bool doneWhenReturned = false;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        zandor::RunScriptCallback(3, SomeWindow());
        doneWhenReturned = scriptDone;
    });
    worker.join();
    ASSERT_EQ(host.RunnerCalls().size(), 1u);
    EXPECT_EQ(host.RunnerCalls()[0].threadId, workerId);
    EXPECT_TRUE(doneWhenReturned);
}

// Init is not called here, but earlier tests in the same process may have left their host's
// parameters in the shared state, so the pointer is cleared by hand.
TEST(RunScriptCallback, DoesNothingWithoutHostParameters) {
    FakeHost host;
    zandor::State().extra.store(nullptr);  // as before Init
    zandor::RunScriptCallback(3, SomeWindow());
    EXPECT_TRUE(host.RunnerCalls().empty());
}

}  // namespace
