// The plug-in loaded, used and freed again and again in one process, as a host that frees
// its plug-ins at the end does: each round runs libcurl (a refused fetch), both wizards and
// the message box of neither, then the host's last notifications and FreeLibrary. Nothing of
// the plug-in may outlive it: no thread, no window class, no module reference; a timer or
// thread left behind would run unmapped code and end this program.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FakeHost.h"
#include "RobustSupport.h"
#include "frame/Text.h"
#include "frame/Wide.h"

using fakehost::FakeHost;

namespace {

constexpr int ROUNDS = 100;

int ThreadCount() {
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{sizeof entry};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    }
    CloseHandle(snapshot);
    return count;
}

TEST(Unload, HundredRoundsOfLoadUseAndFreeLeaveNothingRunning) {
    robust::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    const std::u16string offers = zandor::FromUtf8(refusing.Url() + "/offers.json");
    int threadsAfterFirst = 0;  // the system may keep a thread of its own from the first round
    const ULONGLONG start = GetTickCount64();
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        HMODULE module = nullptr;
        {
            FakeHost host;
            module = host.Module();
            ASSERT_NE(module, nullptr);
            host.CallInit();
            host.Push(u"3");
            host.Call("OnSetup");
            host.Push(offers);
            host.Call("SetRecSoftUrl");  // libcurl's global init and a refused transfer
            host.Call("GetSrcSoftID");
            EXPECT_EQ(host.Pop(), u"8");
            {
                robust::WindowCloser user;
                if (round % 2) {
                    host.Call("ShowUnInstall");
                } else {
                    host.Push(u"Zandor");
                    host.Call("ShowInstall");
                }
                EXPECT_GT(user.Requests(), 0) << "the wizard never showed";
            }
            host.Call("GetCallbackWnd");
            EXPECT_EQ(host.Pop(), u"0") << "the wizard's window is no longer published";
            EXPECT_EQ(host.Depth(), 0u);
            host.SendUnloadNotifications();
        }
        ASSERT_TRUE(FreeLibrary(module));
        HMODULE still = nullptr;
        EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        L"ZandorSetup.dll", &still))
            << "the plug-in holds a reference to itself";
        WNDCLASSEXW wc{sizeof wc};
        for (const wchar_t* name : {L"RozidUriInst", L"RozidUriUninst", L"VeskoImeMessageBox"}) {
            EXPECT_FALSE(GetClassInfoExW(module, name, &wc)) << "class left behind: " << fakehost::Utf8(zandor::AsUtf16(name));
        }
        if (HasFatalFailure() || HasFailure()) break;
        if (round == 0) threadsAfterFirst = ThreadCount();
        if (round % 25 == 24) std::printf("round %d: %d threads\n", round + 1, ThreadCount());
    }
    const ULONGLONG took = GetTickCount64() - start;
    Sleep(1500);  // longer than the wizards' timer period: a timer left behind has fired by now
    EXPECT_LE(ThreadCount(), threadsAfterFirst) << "threads outlived the plug-in";
    std::printf("%d rounds in %llu ms\n", ROUNDS, took);
}

}  // namespace
