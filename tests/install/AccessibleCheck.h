// Checks of a window's accessible tree against its controls, read from another thread and
// from another process (AccessibleProbe.exe beside the test); shared by both wizards' tests.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AccessibleReader.h"
#include "WizardSupport.h"
#include "frame/Text.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/ControlHost.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Progress.h"

namespace installtest {

// Leaves the id out, so two nodes are equal when a reader would be told the same things about
// them, however they were numbered.
inline bool operator==(const AccessibleNode& a, const AccessibleNode& b) {
    return a.name == b.name && a.role == b.role && a.state == b.state &&
           EqualRect(&a.place, &b.place) && a.value == b.value;
}

// Used by the test library to print a node when a comparison fails.
inline void PrintTo(const AccessibleNode& n, std::ostream* os) {
    const std::string line = zandor::ToUtf8(U(DescribeNode(n)));
    *os << line;
}

// What a reader must find, in this order: the control by its layout name (a label without one
// by its text), its role and the name a reader speaks.
struct Expected {
    // Looked up as a control name first and then as a label's text, so a label must not share its
    // text with a control's name.
    const char16_t* control;
    long role;
    const char16_t* name;
};

inline constexpr long kStatic = ROLE_SYSTEM_STATICTEXT, kPush = ROLE_SYSTEM_PUSHBUTTON,
               kCheck = ROLE_SYSTEM_CHECKBUTTON, kText = ROLE_SYSTEM_TEXT;

// Depth-first search for a nameless control with exactly this text. A hidden control ends the
// search of its whole branch, and a container is searched but not matched itself. When two labels
// have the same text, the first in child order is returned.
inline zandor::ui::CControl* ByText(zandor::ui::CControl* control, std::u16string_view text) {
    if (!control->IsVisible()) return nullptr;
    if (auto* container = dynamic_cast<zandor::ui::CContainer*>(control)) {
        for (size_t i = 0; i < container->Count(); ++i)
            if (zandor::ui::CControl* found = ByText(container->ChildAt(i), text)) return found;
        return nullptr;
    }
    return control->GetName().empty() && control->GetText() == text ? control : nullptr;
}

// Both corners are converted in one call of two points, which lets the system treat them as a
// rectangle and keep left and right in order in a mirrored window.
inline RECT OnScreen(HWND window, const zandor::ui::Rect& r) {
    RECT out{r.left, r.top, r.right, r.bottom};
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&out), 2);
    return out;
}

// A native edit's own object tells its state; of that only these bits are ours to promise.
inline constexpr long kEditStateBits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE;

// The tree a reader must read, from the controls' own state on the window's thread.
inline std::vector<AccessibleNode> FromModel(HWND window, const std::vector<Expected>& expected) {
    // The controls belong to the window's thread, so they are read there in one go. If the call
    // cannot be made, the result is an empty list, which then differs from what a reader finds.
    return zandor::ui::RunOnWindowThread(window, [&] {
               std::vector<AccessibleNode> nodes;
               zandor::ui::CControlHost* host = zandor::ui::CControlHost::ForWindow(window);
               for (const Expected& e : expected) {
                   AccessibleNode node;
                   node.name = W(e.name);
                   node.role = e.role;
                   zandor::ui::CControl* c = host ? host->FindControl(e.control) : nullptr;
                   if (!c && host) c = ByText(host->Root(), e.control);
                   // A missing control still gets an entry, with its layout name in the text. The
                   // list keeps its length, and the failure message says which control was not
                   // found.
                   if (!c) {
                       node.name = L"(no control " + W(e.control) + L")";
                       nodes.push_back(node);
                       continue;
                   }
                   zandor::ui::Rect place = c->VisibleRect();
                   if (!c->IsEnabledInTree()) node.state |= STATE_SYSTEM_UNAVAILABLE;
                   if (c->AcceptsFocus()) node.state |= STATE_SYSTEM_FOCUSABLE;
                   if (c->IsFocused()) node.state |= STATE_SYSTEM_FOCUSED;
                   if (auto* option = dynamic_cast<zandor::ui::COption*>(c);
                       option && option->IsSelected())
                       node.state |= STATE_SYSTEM_CHECKED;
                   if (e.role == kStatic || e.role == ROLE_SYSTEM_PROGRESSBAR)
                       node.state |= STATE_SYSTEM_READONLY;
                   if (e.role == ROLE_SYSTEM_LINK) node.state |= STATE_SYSTEM_LINKED;
                   // A combo is represented by its drop button, so the button's rectangle replaces
                   // that of the whole control.
                   if (auto* combo = dynamic_cast<zandor::ui::CCombo*>(c))
                       place = combo->DropButtonRect();
                   // The value is spoken as a percentage: a bar at 45 must read "45%".
                   if (auto* bar = dynamic_cast<zandor::ui::CProgress*>(c))
                       node.value = std::to_wstring(bar->GetValue()) + L"%";
                   node.place = OnScreen(window, place);
                   // An edit is a native window with an accessible object of its own, so its place
                   // and value come from there. This block must follow the state bits set above,
                   // because it masks them. The mask here goes by the control's type while
                   // ForCompare goes by the role, so an edit has to be expected as kText.
                   if (auto* edit = dynamic_cast<zandor::ui::CEdit*>(c)) {
                       GetWindowRect(edit->NativeWindow(), &node.place);
                       node.state &= kEditStateBits;
                       node.value = W(edit->GetText());
                   }
                   // Numbered by position from 1, with 0 for text fields: a button in third place
                   // gets 3. The comparison ignores this number, but it appears in the node.
                   node.id = e.role == kText ? 0 : static_cast<long>(nodes.size() + 1);
                   nodes.push_back(node);
               }
               return nodes;
           })
        .value_or(std::vector<AccessibleNode>{});
}

// Cuts the state of text fields down to the bits FromModel keeps, so that focus or other bits
// reported by the native edit do not make equal trees differ.
inline std::vector<AccessibleNode> ForCompare(std::vector<AccessibleNode> nodes) {
    for (auto& n : nodes)
        if (n.role == kText) n.state &= kEditStateBits;
    return nodes;
}

// A reader on this thread, in the multi-threaded apartment as COM's own threads are.
class Reader {
public:
    // On a thread already set up for another apartment CoInitializeEx fails, and m_com stays
    // false. The window's object is requested all the same, and if that fails too the pointer
    // stays null, which callers must check through get().
    explicit Reader(HWND window) {
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&m_object));
    }
    // The object is released while COM is still running on this thread. CoUninitialize is called
    // just to balance a successful start, otherwise it would undo someone else's.
    ~Reader() {
        if (m_object) m_object->Release();
        if (m_com) CoUninitialize();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Lent without an added reference, so it must not be released by the caller or used after the
    // Reader is gone.
    IAccessible* get() const { return m_object; }
    std::vector<AccessibleNode> Tree() const {
        return m_object ? ForCompare(ReadChildren(m_object)) : std::vector<AccessibleNode>{};
    }

private:
    bool m_com = false;
    IAccessible* m_object = nullptr;
};

// Swaps the file name after the last backslash: C:\t\Some.exe gives C:\t\AccessibleProbe.exe.
inline std::wstring ProbePath() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'\\')) + L"\\AccessibleProbe.exe";
}

// Runs the probe with `args` after the window; its exit code (-1: did not run) and output.
inline std::pair<int, std::string> RunProbe(HWND window, const std::wstring& args) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running side by side apart. Within one process the name
    // is the same on every call, so probes must run one after another.
    const std::wstring out =
        std::wstring(temp) + L"probe" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    // The TRUE makes the file handle inheritable. Without it the probe would start but have
    // nowhere to write.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {-1, {}};
    // Not const, because CreateProcessW may write into the command line it is given. The quotes
    // keep a path with spaces together, and the window travels as a decimal number.
    std::wstring line = L"\"" + ProbePath() + L"\" " +
                        std::to_wstring(reinterpret_cast<uintptr_t>(window)) + L" " + args;
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &info);
    // The probe holds its own inherited handle by now, so this one is closed whether or not the
    // start succeeded.
    CloseHandle(file);
    if (!started) return {-1, {}};
    CloseHandle(info.hThread);
    DWORD code = 9;
    // A probe that hangs is ended after 30 seconds, so the caller gets a nonzero code and the test
    // goes on.
    if (WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(info.hProcess, 9);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    // Read after the probe has ended, when its output is complete.
    std::ifstream in(std::filesystem::path(out), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the delete, which would fail while the stream still has the file open.
    in.close();
    DeleteFileW(out.c_str());
    return {static_cast<int>(code), text.str()};
}

// The probe's reading, parsed back into nodes.
inline std::vector<AccessibleNode> TreeFromAnotherProcess(HWND window) {
    const auto [code, text] = RunProbe(window, L"tree");
    // A failure is recorded without leaving the function, since it has to return a list. The lines
    // that did arrive are still parsed.
    EXPECT_EQ(code, 0) << "the probe could not read the window";
    std::vector<AccessibleNode> nodes;
    std::istringstream lines(text);
    std::string utf8;
    while (std::getline(lines, utf8)) {
        if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();  // the C runtime's text mode
        const std::wstring line = W(zandor::FromUtf8(utf8));
        std::vector<std::wstring> fields;
        size_t from = 0;
        // Splits at tabs and keeps empty fields, so a node without a value still has six: the text
        // after the last tab is added below, even when it is empty.
        for (size_t tab; (tab = line.find(L'\t', from)) != std::wstring::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        // A name or value containing a tab or a line break would change the count. Such a line is
        // reported and skipped, so that no field is read from the wrong column.
        if (fields.size() != 6) {
            ADD_FAILURE() << "probe line: " << utf8;
            continue;
        }
        AccessibleNode n;
        n.id = std::stol(fields[0]);
        n.name = fields[1];
        n.role = std::stol(fields[2]);
        n.state = std::stol(fields[3]);
        swscanf(fields[4].c_str(), L"%ld,%ld,%ld,%ld", &n.place.left, &n.place.top, &n.place.right,
                &n.place.bottom);
        n.value = fields[5];
        nodes.push_back(n);
    }
    return ForCompare(nodes);
}

// Builds the model once and compares it with both readings. Focus and enabled state are part of
// it, so the page must be at rest during the call. It must also run on a thread other than the
// window's for the first reading to cross threads. A failed ASSERT leaves this function but not
// the calling test.
inline void ExpectPage(HWND window, const std::vector<Expected>& expected, const char* page) {
    const auto model = FromModel(window, expected);
    const Reader reader(window);
    ASSERT_TRUE(reader.get()) << page;
    EXPECT_EQ(reader.Tree(), model) << page << ", another thread";
    EXPECT_EQ(TreeFromAnotherProcess(window), model) << page << ", another process";
}

}  // namespace installtest
