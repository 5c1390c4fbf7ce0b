// A script that never called Init: pops read nothing, pushes are dropped, nothing crashes.
#include <gtest/gtest.h>

#include "FakeHost.h"

using fakehost::FakeHost;

namespace {

TEST(BeforeInit, ExportsLeaveTheHostStackAloneAndPopsReadNothing) {
    FakeHost host;  // Init is never called in this process
    host.Push(u"sentinel");
    for (const char* name : {"GetSrcSoftID", "GetCallbackMsg", "GetCallbackWnd", "OnSetup",
                             "OutPutMyString"}) {
        SCOPED_TRACE(name);
        host.Call(name);
        EXPECT_EQ(host.Entries(), std::vector<std::u16string>{u"sentinel"});
    }
    auto pushString = host.ProcAs<void(__cdecl*)(const wchar_t*)>("PushString");
    auto popString = host.ProcAs<int(__cdecl*)(wchar_t*)>("PopString");
    auto popInt = host.ProcAs<int(__cdecl*)()>("PopInt");
    auto pushInt = host.ProcAs<void(__cdecl*)(int)>("PushInt");
    pushString(L"dropped");
    pushInt(5);
    wchar_t out[4] = L"abc";
    EXPECT_EQ(popString(out), 1);
    EXPECT_STREQ(out, L"abc");
    EXPECT_EQ(popInt(), 0);
    EXPECT_EQ(host.Entries(), std::vector<std::u16string>{u"sentinel"});
}

}  // namespace
