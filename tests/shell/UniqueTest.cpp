// The handle owners, with fake close functions that record what they are given.
#include "frame/Unique.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "frame/Handles.h"
#include "ui/Gdi.h"
#endif

namespace {

// FakeClose is passed as a template argument and has no object of its own to record into, so the
// log has to be a global. Entries stand in the order of the closes.
std::vector<void*> g_closed;

void FakeClose(void* handle) { g_closed.push_back(handle); }

// Makes a recognisable handle value from a number. The result is only stored and compared, so it
// need not point at anything.
void* H(intptr_t n) { return reinterpret_cast<void*>(n); }

using Owned = zandor::Unique<void*, FakeClose>;
using OwnedMinusOne = zandor::Unique<void*, FakeClose, zandor::InvalidIsMinusOne>;

class UniqueTest : public ::testing::Test {
protected:
    // The log outlives each fixture object. Without this, handles closed by an earlier test would
    // show up in the exact comparisons below.
    void SetUp() override { g_closed.clear(); }
};

TEST_F(UniqueTest, ClosesOnceWhenMovedAround) {
    {
        Owned a(H(5));
        Owned b(std::move(a));
        Owned c;
        c = std::move(b);
        // Reading `a` after the move is intended: a moved-from owner has to report itself invalid,
        // as its destructor still runs at the end of the block.
        EXPECT_FALSE(a.valid());
        EXPECT_EQ(c.get(), H(5));
    }
    // All three owners are gone by now, but only `c` still held 5. A second entry would mean that
    // a moved-from owner had kept its copy of the handle.
    EXPECT_EQ(g_closed, std::vector<void*>{H(5)});
}

TEST_F(UniqueTest, MoveAssignmentClosesWhatTheTargetHeld) {
    Owned a(H(1));
    Owned b(H(2));
    a = std::move(b);
    // Checked while both owners are alive, so this close comes from the assignment itself and not
    // from a destructor. Handle 2 is missing from the log because it only changed owner.
    EXPECT_EQ(g_closed, std::vector<void*>{H(1)});
    EXPECT_EQ(a.get(), H(2));
}

TEST_F(UniqueTest, ReleaseHandsOverWithoutClosingAndPutClosesFirst) {
    Owned a(H(3));
    // After release() the caller has the handle and `a` is empty, so 3 appears in neither
    // comparison below.
    EXPECT_EQ(a.release(), H(3));
    Owned b(H(4));
    *b.put() = H(6);
    // put() closed 4 before it gave out the address. The 6 written through that address is owned
    // like any other handle, and so reset() closes it next.
    EXPECT_EQ(g_closed, std::vector<void*>{H(4)});
    b.reset();
    EXPECT_EQ(g_closed, (std::vector<void*>{H(4), H(6)}));
}

TEST_F(UniqueTest, TheInvalidValueIsPartOfTheType) {
    { Owned nothing(nullptr); }
    { OwnedMinusOne failed(H(-1)); }
    // Each owner was given the invalid value of its own type: null for the default, -1 for
    // InvalidIsMinusOne. Neither reaches the close function.
    EXPECT_TRUE(g_closed.empty());
    // Where -1 is the invalid value, null is an ordinary value and is closed.
    { OwnedMinusOne zero(nullptr); }
    EXPECT_EQ(g_closed, std::vector<void*>{nullptr});
}

// One log for several kinds of fake call, kept as text so that a test can compare the order of
// calls across different functions.
std::vector<std::string> g_calls;

// Has only the member that these tests need of a COM object. Release() records the id and frees
// nothing, so the object can live on the stack.
struct FakeObject {
    int id;
    void Release() { g_calls.push_back("release " + std::to_string(id)); }
};

void FakeUndo() { g_calls.push_back("undo"); }

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(ScopeTest, AReferenceIsReleasedOnceWhereverItMoved) {
    // Declared outside the block because the pointers call Release() on these objects when they
    // are destroyed, so the objects must live longer.
    FakeObject one{1}, two{2};
    {
        zandor::ComPtr<FakeObject> a(&one);
        zandor::ComPtr<FakeObject> b(std::move(a));
        EXPECT_EQ(b->id, 1);
        b.reset(&two);
        // reset() lets go of the first object at once, while `b` lives on with the second. The
        // moved-from `a` adds nothing.
        EXPECT_EQ(g_calls, std::vector<std::string>{"release 1"});
        zandor::ComPtr<FakeObject> none;
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"release 1", "release 2"}));
}

TEST_F(ScopeTest, OnlyASucceededStepIsUndoneAndOnlyOnce) {
    { zandor::UndoScope<&FakeUndo> failed(false); }
    EXPECT_TRUE(g_calls.empty());
    {
        zandor::UndoScope<&FakeUndo> done(true);
        zandor::UndoScope<&FakeUndo> moved(std::move(done));
        // The move takes the duty to undo along with it. If `done` still reported ok, the log
        // would hold "undo" twice at the end of the block.
        EXPECT_FALSE(done.ok());
        EXPECT_TRUE(moved.ok());
    }
    EXPECT_EQ(g_calls, std::vector<std::string>{"undo"});
}

#ifdef _WIN32
// Writes a handle as a decimal number, so 7 gives "7" and a null handle gives "0", as in "create
// like 0" below.
template <class T>
std::string Name(T handle) {
    return std::to_string(reinterpret_cast<uintptr_t>(handle));
}

BOOL WINAPI FakeCloseHandle(HANDLE h) {
    g_calls.push_back("close " + Name(h));
    return TRUE;
}

TEST_F(ScopeTest, BothHandlesOfAStartedProcessAreClosedAndAFailedStartClosesNothing) {
    // The fields are process handle, thread handle, process id and thread id, so 7 and 8 are to be
    // closed while 70 and 80 are plain numbers.
    PROCESS_INFORMATION info{reinterpret_cast<HANDLE>(7), reinterpret_cast<HANDLE>(8), 70, 80};
    {
        zandor::BasicProcessHandles<&FakeCloseHandle> started(info);
        EXPECT_EQ(started.id, 70u);
        // `kept` is declared last and destroyed first, which puts "close 7" ahead of "close 8".
        // `started` then has only its thread handle left to close.
        auto kept = std::move(started.process);  // a caller keeping only the process
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close 7", "close 8"}));
    g_calls.clear();
    { zandor::BasicProcessHandles<&FakeCloseHandle> failed(PROCESS_INFORMATION{}); }
    EXPECT_TRUE(g_calls.empty());
}

// GDI stand-ins: DC 100 is made unless `g_dcFails`; the DC's own bitmap is 1.
bool g_dcFails = false;
// Stands in for the system's GDI functions as the template argument of BasicMemoryDc. Each
// function logs its call before it returns, so a failing Create leaves a trace too.
struct FakeGdi {
    static HDC WINAPI Create(HDC like) {
        g_calls.push_back("create like " + Name(like));
        return g_dcFails ? nullptr : reinterpret_cast<HDC>(100);
    }
    static HGDIOBJ WINAPI SelectInto(HDC dc, HGDIOBJ object) {
        g_calls.push_back("select " + Name(object) + " into " + Name(dc));
        // Like SelectObject, this returns the object that was selected before. A later "select 1
        // into 100" is therefore the memory DC putting the old bitmap back.
        return reinterpret_cast<HGDIOBJ>(1);
    }
    static BOOL WINAPI DeleteTheDc(HDC dc) {
        g_calls.push_back("delete dc " + Name(dc));
        return TRUE;
    }
    static BOOL WINAPI DeleteTheBitmap(HGDIOBJ bitmap) {
        g_calls.push_back("delete bitmap " + Name(bitmap));
        return TRUE;
    }
    static constexpr auto CreateDc = &Create;
    static constexpr auto Select = &SelectInto;
    static constexpr auto DeleteDc = &DeleteTheDc;
    static constexpr auto DeleteBitmap = &DeleteTheBitmap;
};
using FakeMemoryDc = zandor::ui::BasicMemoryDc<FakeGdi>;

HBITMAP Bitmap(intptr_t n) { return reinterpret_cast<HBITMAP>(n); }

TEST_F(ScopeTest, AMemoryDcGetsItsOwnBitmapBackBeforeAnythingIsDeleted) {
    // The order matters because GDI does not delete a bitmap that is still selected into a DC. So
    // bitmap 1 goes back in first, then the DC is deleted, then bitmap 42.
    const std::vector<std::string> lifetime = {
        "create like 5", "select 42 into 100", "select 1 into 100", "delete dc 100",
        "delete bitmap 42"};
    {
        FakeMemoryDc a(reinterpret_cast<HDC>(5), FakeMemoryDc::Bitmap(Bitmap(42)));
        EXPECT_TRUE(a);
        FakeMemoryDc b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.bitmap(), Bitmap(42));
    }
    // Two objects were destroyed but the sequence stands there once, so the moved-from `a` made no
    // calls.
    EXPECT_EQ(g_calls, lifetime);

    g_calls.clear();
    {
        FakeMemoryDc a(reinterpret_cast<HDC>(5), FakeMemoryDc::Bitmap(Bitmap(42)));
        a = FakeMemoryDc();  // what a resize does first
        // The assignment has already torn down the old DC and bitmap here, before the block ends.
        // The same check after the block shows that the emptied `a` adds nothing more.
        EXPECT_EQ(g_calls, lifetime);
    }
    EXPECT_EQ(g_calls, lifetime);
}

TEST_F(ScopeTest, AMemoryDcWithoutItsDcOrBitmapIsEmptyAndSelectsNothing) {
    g_dcFails = true;
    { FakeMemoryDc noDc(nullptr, FakeMemoryDc::Bitmap(Bitmap(42))); EXPECT_FALSE(noDc); }
    // SetUp() clears only the call log, so this flag must be put back by hand or Create would go
    // on failing.
    g_dcFails = false;
    // The bitmap was handed over before the DC could fail, so it is still deleted. Nothing is
    // selected, and there is no DC to delete.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create like 0", "delete bitmap 42"}));
    g_calls.clear();
    { FakeMemoryDc noBitmap(nullptr, FakeMemoryDc::Bitmap()); EXPECT_FALSE(noBitmap); }
    // Without a bitmap not even the DC is created, since Create would have logged its call.
    EXPECT_TRUE(g_calls.empty());
}
#endif

}  // namespace
