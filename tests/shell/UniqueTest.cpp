// The handle owner, with a fake close function that records what it is given.
#include "frame/Unique.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

std::vector<void*> g_closed;

void FakeClose(void* handle) { g_closed.push_back(handle); }

void* H(intptr_t n) { return reinterpret_cast<void*>(n); }

using Owned = zandor::Unique<void*, FakeClose>;
using OwnedMinusOne = zandor::Unique<void*, FakeClose, zandor::InvalidIsMinusOne>;

class UniqueTest : public ::testing::Test {
protected:
    void SetUp() override { g_closed.clear(); }
};

TEST_F(UniqueTest, ClosesOnceWhenMovedAround) {
    {
        Owned a(H(5));
        Owned b(std::move(a));
        Owned c;
        c = std::move(b);
        EXPECT_FALSE(a.valid());
        EXPECT_EQ(c.get(), H(5));
    }
    EXPECT_EQ(g_closed, std::vector<void*>{H(5)});
}

TEST_F(UniqueTest, MoveAssignmentClosesWhatTheTargetHeld) {
    Owned a(H(1));
    Owned b(H(2));
    a = std::move(b);
    EXPECT_EQ(g_closed, std::vector<void*>{H(1)});
    EXPECT_EQ(a.get(), H(2));
}

TEST_F(UniqueTest, ReleaseHandsOverWithoutClosingAndPutClosesFirst) {
    Owned a(H(3));
    EXPECT_EQ(a.release(), H(3));
    Owned b(H(4));
    *b.put() = H(6);
    EXPECT_EQ(g_closed, std::vector<void*>{H(4)});
    b.reset();
    EXPECT_EQ(g_closed, (std::vector<void*>{H(4), H(6)}));
}

TEST_F(UniqueTest, TheInvalidValueIsPartOfTheType) {
    { Owned nothing(nullptr); }
    { OwnedMinusOne failed(H(-1)); }
    EXPECT_TRUE(g_closed.empty());
    // Where -1 is the invalid value, null is an ordinary value and is closed.
    { OwnedMinusOne zero(nullptr); }
    EXPECT_EQ(g_closed, std::vector<void*>{nullptr});
}

}  // namespace
