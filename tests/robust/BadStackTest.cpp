// Every export against stacks a careless or hostile script can leave: nothing there, texts at
// and past each capacity, numbers that are not numbers or do not fit, broken UTF-16, a call
// before Init, and a host with a tiny string size. Each call must return, pop exactly its own
// arguments (the sentinel below them survives) and push what the table says, each push cut to
// the string size. The plug-in is the shipped code with the test settings (uploads go to the
// address the test names); the hardened build runs the same table with stack and fortify
// checks compiled in, so an overrun aborts the program.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExportTable.h"
#include "FakeHost.h"
#include "RobustSupport.h"
#include "frame/Wide.h"

using fakehost::FakeHost;
using robust::EXPORTS;
using robust::ExportRow;
using robust::Run;

namespace {

constexpr const wchar_t* PLUGIN = L"ZandorSetupStatsTest.dll";
constexpr int STRING_SIZE = 8192;  // the host's large-string build: room for 4 x 1204 units
constexpr int SMALL_STRING_SIZE = 16;
const std::u16string SENTINEL = u"sentinel";  // fits the small host too

struct Arg {
    bool integer;
    int capacity;
};

std::vector<Arg> ParsePops(const char* pops) {
    std::vector<Arg> args;
    std::istringstream in(pops);
    std::string word;
    while (in >> word) args.push_back({word[0] == 'I', std::stoi(word.substr(1))});
    return args;
}

std::u16string Repeat(std::u16string_view unit, size_t length) {
    std::u16string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

struct Case {
    std::string label;
    std::vector<std::u16string> args;  // first argument first; empty with an empty stack
    bool emptyStack = false;
    bool beforeInit = false;
    bool smallHost = false;
};

// The cases for one export, made from its argument kinds and capacities.
std::vector<Case> CasesFor(const ExportRow& row) {
    const std::vector<Arg> pops = ParsePops(row.pops);
    auto plain = [&](const std::string& label) {
        Case c{label, {}};
        for (const Arg& a : pops) c.args.push_back(a.integer ? u"1" : u"x");
        return c;
    };
    std::vector<Case> cases;
    cases.push_back({"empty stack", {}, true});
    cases.push_back(plain("plain arguments"));
    if (std::string(row.name) != "Init") {
        Case c = plain("before Init");
        c.beforeInit = true;
        cases.push_back(c);
    }
    {
        Case c{"host string size 16", {}};
        for (const Arg& a : pops) {
            c.args.push_back(Repeat(a.integer ? u"9" : u"Zx\\", SMALL_STRING_SIZE - 1));
        }
        c.smallHost = true;
        cases.push_back(c);
    }
    if (pops.empty()) return cases;
    const struct {
        const char* label;
        int (*length)(int capacity);
    } kLengths[] = {
        {"capacity - 1 units", [](int cap) { return cap - 1; }},
        {"capacity units", [](int cap) { return cap; }},
        {"capacity + 1 units", [](int cap) { return cap + 1; }},
        {"4 x capacity units", [](int cap) { return 4 * cap; }},
    };
    for (const auto& l : kLengths) {
        Case c{l.label, {}};
        for (const Arg& a : pops) {
            c.args.push_back(Repeat(a.integer ? u"1" : u"Zx\\", static_cast<size_t>(l.length(a.capacity))));
        }
        cases.push_back(c);
    }
    const bool anyInteger = std::any_of(pops.begin(), pops.end(), [](const Arg& a) { return a.integer; });
    if (anyInteger) {
        for (const char16_t* number : {u"abc", u"0x", u"-", u"", u"99999999999999999999999",
                                       u"-2147483649", u"0xFFFFFFFFFFFFFFFFF", u"07777777777777777"}) {
            Case c{"number " + fakehost::Utf8(number), {}};
            for (const Arg& a : pops) c.args.push_back(a.integer ? number : u"x");
            cases.push_back(c);
        }
    }
    // Broken UTF-16: lone halves, and a pair that the capacity cut splits.
    const std::u16string kHigh(1, char16_t(0xD800)), kLow(1, char16_t(0xDC00));
    const std::u16string kPair = u"\U0001F600";
    Case lone{"lone surrogates", {}};
    Case reversed{"low then high surrogate", {}};
    Case split{"pair split by the cut", {}};
    for (const Arg& a : pops) {
        lone.args.push_back(a.integer ? u"1" + kHigh : kHigh);
        reversed.args.push_back(u"a" + kLow + kHigh + u"b");
        split.args.push_back(Repeat(a.integer ? u"1" : u"x", static_cast<size_t>(a.capacity - 2)) + kPair);
    }
    cases.push_back(lone);
    cases.push_back(reversed);
    cases.push_back(split);
    return cases;
}

std::wstring BesideProgram(const wchar_t* name) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'\\') + 1) + name;
}

// The names in a loaded module's export directory.
std::set<std::string> ExportNames(HMODULE module) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> result;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        result.insert(reinterpret_cast<const char*>(base + names[i]));
    }
    return result;
}

std::wstring UserDataFile() {
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    return std::wstring(appData) + L"\\RozidUri\\userdata\\userdata.ini";
}

class BadStack : public testing::Test {
protected:
    void SetUp() override {
        // Uploads go to a loopback port that refuses at once.
        ASSERT_NE(m_refusing.Port(), 0);
        SetEnvironmentVariableA("ZANDOR_TEST_STATS_URL", m_refusing.Url().c_str());
        m_hadUserData = GetFileAttributesW(UserDataFile().c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void TearDown() override {
        if (!m_hadUserData) DeleteFileW(UserDataFile().c_str());
    }

    robust::RefusingPort m_refusing;
    bool m_hadUserData = false;
};

TEST_F(BadStack, TheTableNamesEveryExportOfTheDll) {
    FakeHost host(STRING_SIZE, PLUGIN);
    ASSERT_NE(host.Module(), nullptr);
    std::set<std::string> listed(std::begin(robust::C_STACK_EXPORTS), std::end(robust::C_STACK_EXPORTS));
    for (const ExportRow& row : EXPORTS) listed.insert(row.name);
    EXPECT_EQ(ExportNames(host.Module()), listed);
}

TEST_F(BadStack, EveryExportPopsExactlyItsArgumentsAndPushesWhatItSays) {
    // A copy of the DLL under another name is a module of its own that never saw Init; one
    // per process, since a copy still mapped elsewhere cannot be replaced.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring freshPath =
        std::wstring(temp) + L"ZandorSetupNoInit" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    ASSERT_TRUE(CopyFileW(BesideProgram(PLUGIN).c_str(), freshPath.c_str(), FALSE));
    FakeHost fresh(STRING_SIZE, freshPath.c_str());
    FakeHost host(STRING_SIZE, PLUGIN);
    FakeHost small(SMALL_STRING_SIZE, PLUGIN);
    ASSERT_NE(fresh.Module(), host.Module());
    int calls = 0;
    for (const ExportRow& row : EXPORTS) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "IsAdminEx" && !IsUserAnAdmin()) {
            ADD_FAILURE() << "IsAdminEx ends a non-administrator's process; run as one";
            continue;
        }
        for (const Case& c : CasesFor(row)) {
            SCOPED_TRACE(c.label);
            FakeHost& h = c.beforeInit ? fresh : c.smallHost ? small : host;
            if (!c.beforeInit) h.CallInit();
            h.Clear();
            if (!c.emptyStack) h.Push(SENTINEL);
            for (auto arg = c.args.rbegin(); arg != c.args.rend(); ++arg) h.Push(*arg);
            const std::vector<std::u16string> before = h.Entries();
            {
                std::unique_ptr<robust::WindowCloser> closer;
                if (row.run == Run::Modal) closer = std::make_unique<robust::WindowCloser>();
                h.Call(row.name);
                ++calls;
                if (closer && !c.beforeInit) {
                    EXPECT_GT(closer->Requests(), 0) << "the wizard never showed";
                }
            }
            const std::vector<std::u16string> after = h.Entries();
            if (c.beforeInit) {
                EXPECT_EQ(after, before) << "before Init the stack is left alone";
                continue;
            }
            const size_t below = c.emptyStack ? 0 : 1;
            if (after.size() != below + static_cast<size_t>(row.pushes)) {
                ADD_FAILURE() << "left " << after.size() << " entries, want " << below << " + "
                              << row.pushes;
                continue;
            }
            if (below) {
                EXPECT_EQ(after.back(), SENTINEL);
            }
            for (size_t i = 0; i < after.size() - below; ++i) {
                EXPECT_LT(after[i].size(), static_cast<size_t>(h.StringSize())) << "push " << i;
            }
        }
    }
    host.Call("DeleteStartMenuLink");  // the link exports above wrote all-users links
    host.Clear();
    small.Clear();
    fresh.Clear();
    if (FreeLibrary(fresh.Module())) DeleteFileW(freshPath.c_str());
    std::printf("%d calls over %zu exports\n", calls, std::size(EXPORTS));
}

// The C stack operations: PopString's buffer is exactly the string size, followed by a page
// that faults on any touch; an entry the host left unterminated is still read within it.
TEST_F(BadStack, CStackOperationsStayInsideTheirBuffers) {
    FakeHost host(SMALL_STRING_SIZE, PLUGIN);
    host.CallInit();
    auto pushString = host.ProcAs<void(__cdecl*)(const wchar_t*)>("PushString");
    auto popString = host.ProcAs<int(__cdecl*)(wchar_t*)>("PopString");
    auto pushInt = host.ProcAs<void(__cdecl*)(int)>("PushInt");
    auto popInt = host.ProcAs<int(__cdecl*)()>("PopInt");
    ASSERT_TRUE(pushString && popString && pushInt && popInt);

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    BYTE* pages = static_cast<BYTE*>(
        VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
    wchar_t* out = reinterpret_cast<wchar_t*>(pages + info.dwPageSize) - SMALL_STRING_SIZE;

    const std::u16string kLone = {char16_t(0xD800), u'z', char16_t(0xDC00)};
    const struct {
        const char* what;
        std::function<void()> push;
        std::u16string want;
    } kCases[] = {
        {"host entry with no terminator in its block",
         [&] {
             host.Push(u"");
             std::fill_n(host.Top()->text, SMALL_STRING_SIZE, L'u');
         },
         std::u16string(SMALL_STRING_SIZE - 1, u'u')},
        {"PushString past the string size",
         [&] { pushString(std::wstring(4 * SMALL_STRING_SIZE, L'p').c_str()); },
         std::u16string(SMALL_STRING_SIZE - 1, u'p')},
        {"PushString with lone surrogates",
         [&] { pushString(zandor::AsWide(kLone)); }, kLone},
        {"PushInt INT_MIN", [&] { pushInt(INT32_MIN); }, u"-2147483648"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        host.Push(SENTINEL);
        c.push();
        std::fill_n(out, SMALL_STRING_SIZE, L'#');
        ASSERT_EQ(popString(out), 0);
        EXPECT_EQ(std::u16string(zandor::AsUtf16(out)), c.want);
        EXPECT_EQ(host.Entries(), std::vector<std::u16string>{SENTINEL});
    }
    // PopInt takes one entry, whatever it holds.
    for (const std::u16string& text : {std::u16string(u"abc"), std::u16string(4 * 128, u'9'), kLone}) {
        host.Clear();
        host.Push(SENTINEL);
        host.Push(text);
        popInt();
        EXPECT_EQ(host.Depth(), 1u);
    }
    host.Clear();
    std::fill_n(out, SMALL_STRING_SIZE, L'#');
    EXPECT_EQ(popString(out), 1);
    EXPECT_EQ(out[0], L'#') << "an empty stack leaves the buffer alone";
    EXPECT_EQ(popInt(), 0);
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
