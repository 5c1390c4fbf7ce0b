// The lock the plug-in's threads share data under.
#include <gtest/gtest.h>

#include <thread>

#include "frame/Lock.h"

namespace {

// Each thread reads the count, gives up the processor, then writes it back one higher: without
// exclusion another thread's increments in between are lost. Every seventh scope is left by
// an exception; a lock kept by one of them would stop the other thread for good.
TEST(SrwLock, KeepsReadModifyWriteWholeAcrossThreadsAndExceptions) {
    constexpr int ROUNDS = 2000;
    zandor::SrwLock lock;
    int count = 0;
    int thrown = 0;
    auto work = [&] {
        for (int i = 0; i < ROUNDS; ++i) {
            try {
                const zandor::LockScope hold(lock);
                const int seen = count;
                SwitchToThread();
                count = seen + 1;
                if (i % 7 == 0) {
                    ++thrown;
                    throw i;
                }
            } catch (int) {
            }
        }
    };
    std::thread first(work), second(work);
    first.join();
    second.join();
    EXPECT_EQ(count, 2 * ROUNDS);
    EXPECT_EQ(thrown, 2 * ((ROUNDS + 6) / 7));
}

}  // namespace
