// White-box: the plug-in's objects are linked in, so this program's socket calls go through the
// same first-use slots as the plug-in's. Nothing else may run in this program before these
// tests: they look at which DLLs the process has loaded.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The import slot that calls of htons read.
extern "C" void* volatile htonsSlot __asm__("__imp__htons@4");

namespace {

std::wstring LoadedFrom(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

TEST(LateImports, SocketsLoadOnTheFirstCallFromTheSystemFolderEvenWhenThreadsRaceToIt) {
    ASSERT_EQ(GetModuleHandleW(L"ws2_32.dll"), nullptr) << "loaded before any call";
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            const u_short value = static_cast<u_short>(0x1200 + i);
            if (htons(value) == static_cast<u_short>((value >> 8) | (value << 8)) &&
                ntohs(htons(value)) == value) {
                right.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(right.load(), kThreads);
    HMODULE ws2 = GetModuleHandleW(L"ws2_32.dll");
    ASSERT_NE(ws2, nullptr);
    const std::wstring path = LoadedFrom(ws2);
    const std::wstring folder = SystemFolder() + L"\\";
    EXPECT_EQ(CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                   static_cast<int>(folder.size()), TRUE),
              CSTR_EQUAL)
        << std::string(path.begin(), path.end());
}

TEST(LateImports, LaterCallsGoStraightToTheSystemFunction) {
    htons(1);  // the slot is bound by now
    HMODULE ws2 = GetModuleHandleW(L"ws2_32.dll");
    ASSERT_NE(ws2, nullptr);
    EXPECT_EQ(htonsSlot, reinterpret_cast<void*>(GetProcAddress(ws2, "htons")));
}

}  // namespace
