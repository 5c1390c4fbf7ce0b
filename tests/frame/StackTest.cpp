// The stack operations as the host sees them, through the shipped DLL's exports.
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"

using fakehost::FakeHost;

namespace {

using PushIntFn = void(__cdecl*)(int);
using PopIntFn = int(__cdecl*)();
using PushStringFn = void(__cdecl*)(const wchar_t*);
using PopStringFn = int(__cdecl*)(wchar_t*);

// The four stack exports that take no host frame. They work on the stack that Init made known, so
// a test calls CallInit before using them.
struct StackOps {
    explicit StackOps(const FakeHost& host)
        : pushInt(host.ProcAs<PushIntFn>("PushInt")),
          popInt(host.ProcAs<PopIntFn>("PopInt")),
          pushString(host.ProcAs<PushStringFn>("PushString")),
          popString(host.ProcAs<PopStringFn>("PopString")) {}
    PushIntFn pushInt;
    PopIntFn popInt;
    PushStringFn pushString;
    PopStringFn popString;
};

// For a string size of 64 the block must be 2 * 64 + 8 = 136 bytes, because the host later frees
// and reuses it as one of its own.
TEST(Stack, PushedEntryIsAHostBlockOfTwiceStringSizePlusEight) {
    FakeHost host(64);
    host.CallInit();
    StackOps ops(host);
    ops.pushString(L"abc");
    ASSERT_EQ(host.Entries(), std::vector<std::u16string>{u"abc"});
    // The entry still belongs to the stack, so the pointer is good just until the Pop at the end.
    stack_t* entry = host.Top();
    EXPECT_EQ(GlobalSize(entry), 2u * 64 + 8);
    // GPTR: zero-filled behind the text.
    const auto* bytes = reinterpret_cast<const unsigned char*>(entry->text);
    // Starts right after the three letters, at byte 6, so the terminator is checked along with the
    // unused rest up to byte 127.
    for (size_t i = 3 * sizeof(wchar_t); i < 64 * sizeof(wchar_t); ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_TRUE(host.Pop());  // the host frees it with GlobalFree
}

// A string size of 16 leaves room for 15 units and the terminator. Lengths 14 and 15 come back
// whole, 16 and 64 come back as 15.
TEST(Stack, PushIsCutAtStringSizeMinusOne) {
    FakeHost host(16);
    host.CallInit();
    StackOps ops(host);
    const struct {
        std::wstring text;
        std::u16string want;
    } kCases[] = {
        {std::wstring(14, L'a'), std::u16string(14, u'a')},
        {std::wstring(15, L'b'), std::u16string(15, u'b')},
        {std::wstring(16, L'c'), std::u16string(15, u'c')},
        {std::wstring(64, L'd'), std::u16string(15, u'd')},
    };
    for (const auto& c : kCases) {
        ops.pushString(c.text.c_str());
        EXPECT_EQ(host.Pop(), c.want);
    }
}

// The longest text that fits, 31 units plus a terminator, fills the buffer exactly.
TEST(Stack, PopStringTakesTheWholeTopTextAndFreesIt) {
    FakeHost host(32);
    host.CallInit();
    StackOps ops(host);
    host.Push(u"below");
    host.Push(std::u16string(31, u'z'));
    // Filled with # so that a missing terminator or a short copy shows in the comparison.
    std::wstring out(32, L'#');
    EXPECT_EQ(ops.popString(out.data()), 0);
    EXPECT_EQ(std::wstring(out.c_str()), std::wstring(31, L'z'));
    EXPECT_EQ(host.Entries(), std::vector<std::u16string>{u"below"});
}

// PopString reports an empty stack through its result of 1 and leaves the buffer as it was. PopInt
// has no such signal: its 0 looks the same as a popped "0".
TEST(Stack, EmptyStackPopsReportNothingAndTouchNothing) {
    FakeHost host;
    host.CallInit();
    StackOps ops(host);
    wchar_t out[8] = L"keep";
    EXPECT_EQ(ops.popString(out), 1);
    EXPECT_STREQ(out, L"keep");
    EXPECT_EQ(ops.popInt(), 0);
    EXPECT_EQ(host.Depth(), 0u);
}

// The long cases count 2 + 124 + 1 = 127 units and 2 + 125 + 1 = 128. In the second the final F is
// cut off, so just zeros are left to parse. The entry is popped whole either way.
TEST(Stack, IntegersUseTheNumberRuleAndA128UnitField) {
    FakeHost host;
    host.CallInit();
    StackOps ops(host);
    const struct {
        std::u16string text;
        int want;
    } kCases[] = {
        {u"-12", -12},
        {u"0x1F", 31},
        {u"017", 15},
        // 127 units fit the field and keep the last digit; 128 lose it.
        {u"0x" + std::u16string(124, u'0') + u"F", 15},
        {u"0x" + std::u16string(125, u'0') + u"F", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(fakehost::Utf8(c.text));
        host.Push(c.text);
        EXPECT_EQ(ops.popInt(), c.want);
        EXPECT_EQ(host.Depth(), 0u);
    }
    // The smallest integer has no positive counterpart in 32 bits, so it shows that the sign is
    // handled without negating the value. It is pushed first and so ends up below 2026.
    ops.pushInt(INT32_MIN);
    ops.pushInt(2026);
    EXPECT_EQ(host.Entries(), (std::vector<std::u16string>{u"2026", u"-2147483648"}));
}

// Sends one text through PopString and back through PushString. The last character takes two
// UTF-16 units, which must stay together and in order.
TEST(Stack, TextsKeepCjkAndSurrogatePairs) {
    FakeHost host;
    host.CallInit();
    StackOps ops(host);
    const std::u16string text = u"C:\\Program Files\\Vesko软件\\Zandor \U0001F5BC";
    host.Push(text);
    // As large as the host's default string size, since PopString is given no buffer length.
    std::wstring out(1024, L'\0');
    ASSERT_EQ(ops.popString(out.data()), 0);
    ops.pushString(out.c_str());
    EXPECT_EQ(host.Pop(), text);
}

}  // namespace
