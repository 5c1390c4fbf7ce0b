// White-box: the frame's unload hooks, which libcurl's one global cleanup hangs on.
#include "frame/Unload.h"

#include <gtest/gtest.h>

#include "FakeHost.h"

extern "C" void __cdecl Init(HWND, int, wchar_t*, stack_t**, extra_parameters*);

namespace {

int g_calls[11];

template <int N>
void Hook() noexcept {
    ++g_calls[N];
}

TEST(UnloadHooks, EachRegisteredHookRunsOnceHoweverOftenItWasRegistered) {
    ASSERT_TRUE(zandor::OnPluginUnload(&Hook<0>));
    ASSERT_TRUE(zandor::OnPluginUnload(&Hook<0>));
    ASSERT_TRUE(zandor::OnPluginUnload(&Hook<1>));
    zandor::RunUnloadHooks();
    zandor::RunUnloadHooks();
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(g_calls[1], 1);
    // Registering again after the run arms the hook for the next run.
    ASSERT_TRUE(zandor::OnPluginUnload(&Hook<0>));
    zandor::RunUnloadHooks();
    EXPECT_EQ(g_calls[0], 2);
}

TEST(UnloadHooks, RegistrationPastTheTableIsRefusedNotDropped) {
    const zandor::UnloadHook hooks[] = {&Hook<2>, &Hook<3>, &Hook<4>, &Hook<5>, &Hook<6>,
                                        &Hook<7>, &Hook<8>, &Hook<9>};
    for (auto hook : hooks) ASSERT_TRUE(zandor::OnPluginUnload(hook));
    EXPECT_FALSE(zandor::OnPluginUnload(&Hook<0>));
    zandor::RunUnloadHooks();
    for (int n = 2; n < 10; ++n) EXPECT_EQ(g_calls[n], 1) << n;
}

TEST(UnloadHooks, RunOnTheHostsLastNotificationOnly) {
    fakehost::FakeHost host;
    host.Call(&Init);  // the linked plug-in's, which registers its callback with this host
    const auto registrations = host.Registrations();
    ASSERT_EQ(registrations.size(), 1u);
    ASSERT_TRUE(zandor::OnPluginUnload(&Hook<10>));
    EXPECT_EQ(registrations[0].callback(NSPIM_GUIUNLOAD), 0u);
    EXPECT_EQ(g_calls[10], 0);
    EXPECT_EQ(registrations[0].callback(NSPIM_UNLOAD), 0u);
    EXPECT_EQ(g_calls[10], 1);
}

}  // namespace
