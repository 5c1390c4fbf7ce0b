/*
 * Plays the installer host for tests: it loads the plug-in, keeps the variables, the text stack
 * and the extra parameters that exports receive, and calls exports by name. The callbacks given to
 * the plug-in are static functions without a context argument, so they find their host through one
 * global pointer and record each call under that host's mutex. Separately, a vectored exception
 * handler collects the debug output raised while a capture exists.
 */
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "frame/Text.h"
#include "frame/Wide.h"

namespace fakehost {
namespace {

// The host constructed last, or the last to call an export, receives the callbacks.
FakeHost* g_current = nullptr;

// Shared by all captures, because the handler gets no object; the mutex is there since any thread
// may print.
std::mutex g_debugMutex;
std::vector<std::u16string> g_debugLines;

constexpr DWORD PRINT_EXCEPTION = 0x40010006;       // DBG_PRINTEXCEPTION_C
constexpr DWORD PRINT_EXCEPTION_WIDE = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

}  // namespace

std::string Utf8(std::u16string_view text) {
    return zandor::ToUtf8(text);
}

// Holds 25 variables of stringSize units each, so 1024 gives 25600 units. A failed load is
// reported but leaves the object usable: Proc then returns null and a call by name fails its
// assertion.
FakeHost::FakeHost(int stringSize, const wchar_t* dll)
    : m_stringSize(stringSize), m_variables(static_cast<size_t>(stringSize) * 25, L'\0') {
    m_module = LoadLibraryW(dll);
    EXPECT_NE(m_module, nullptr) << "cannot load the plug-in, error " << GetLastError();
    m_extra.exec_flags = m_execFlags;
    m_extra.ExecuteCodeSegment = &FakeHost::ExecuteCodeSegment;
    m_extra.validate_filename = &FakeHost::ValidateFilename;
    m_extra.RegisterPluginCallback = &FakeHost::RegisterPluginCallback;
    g_current = this;
}

void FakeHost::SetVariable(int index, std::u16string_view text) {
    ASSERT_TRUE(index >= 0 && index <= LANGUAGE);
    // Strictly less, so that a terminator always fits. A failed assertion returns here and leaves
    // the variable as it was.
    ASSERT_LT(text.size(), static_cast<size_t>(m_stringSize));
    wchar_t* slot = m_variables.data() + static_cast<size_t>(index) * m_stringSize;
    // Clears the whole slot, so a shorter text leaves nothing of a longer one behind.
    std::fill(slot, slot + m_stringSize, L'\0');
    std::copy(text.begin(), text.end(), slot);
}

FakeHost::~FakeHost() {
    Clear();
    // Another host may have become current since, and its pointer must stay.
    if (g_current == this) g_current = nullptr;
    // The plug-in stays loaded: it registered a callback, as the real host keeps it.
}

FakeHost* FakeHost::Current() {
    return g_current;
}

void FakeHost::Push(std::u16string_view text) {
    // The host's own rule: one fixed, zeroed block of 2 * string size + 8 bytes.
    auto* entry = static_cast<stack_t*>(
        GlobalAlloc(GPTR, sizeof(stack_t) + static_cast<size_t>(m_stringSize) * sizeof(wchar_t)));
    ASSERT_NE(entry, nullptr);
    // Longer text is cut to one unit less than the string size; the zeroed block then supplies the
    // terminator.
    const size_t length = std::min(text.size(), static_cast<size_t>(m_stringSize) - 1);
    std::memcpy(entry->text, text.data(), length * sizeof(wchar_t));
    entry->next = m_top;
    m_top = entry;
}

std::optional<std::u16string> FakeHost::Pop() {
    if (!m_top) return std::nullopt;
    stack_t* entry = m_top;
    // The length is bounded by the string size, so an entry without a terminator is not read past
    // its block. The text is copied before the entry is freed.
    std::u16string text(zandor::AsUtf16(entry->text),
                        wcsnlen(entry->text, static_cast<size_t>(m_stringSize)));
    m_top = entry->next;
    GlobalFree(entry);
    return text;
}

// Lists the texts from the top of the stack down and leaves the stack as it is.
std::vector<std::u16string> FakeHost::Entries() const {
    std::vector<std::u16string> entries;
    for (stack_t* entry = m_top; entry; entry = entry->next) {
        entries.emplace_back(zandor::AsUtf16(entry->text),
                             wcsnlen(entry->text, static_cast<size_t>(m_stringSize)));
    }
    return entries;
}

void FakeHost::Clear() {
    // An entry with empty text still yields a value, so only an empty stack ends the loop.
    while (Pop()) {
    }
}

FARPROC FakeHost::Proc(const char* exportName) const {
    return m_module ? GetProcAddress(m_module, exportName) : nullptr;
}

void FakeHost::Call(const char* exportName) {
    auto fn = ProcAs<ExportFn>(exportName);
    ASSERT_NE(fn, nullptr) << "no export " << exportName;
    Call(fn);
}

void FakeHost::Call(ExportFn fn) {
    // Makes callbacks raised during this call reach this host when a test holds several.
    g_current = this;
    fn(nullptr, m_stringSize, m_variables.data(), &m_top, &m_extra);
}

std::vector<FakeHost::RunnerCall> FakeHost::RunnerCalls() const {
    // Returns a copy made under the lock, so a test can look at it while another thread is still
    // adding calls.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runnerCalls;
}

std::vector<FakeHost::Registration> FakeHost::Registrations() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registrations;
}

void FakeHost::SendUnloadNotifications() {
    // The host calls each distinct callback once, however often it was registered.
    std::vector<PluginCallbackFn> seen;
    // Works on a copy, so the mutex is free while callbacks run and one of them may register
    // again.
    for (const auto& registration : Registrations()) {
        if (std::find(seen.begin(), seen.end(), registration.callback) != seen.end()) continue;
        seen.push_back(registration.callback);
        registration.callback(NSPIM_GUIUNLOAD);
        registration.callback(NSPIM_UNLOAD);
    }
}

int __stdcall FakeHost::ExecuteCodeSegment(int position, HWND window) {
    FakeHost* host = g_current;
    if (!host) return 0;
    {
        // The lock ends before onRun, which may therefore call RunnerCalls or enter the plug-in
        // again without a deadlock. The thread id lets a test tell where the script code ran.
        std::lock_guard<std::mutex> lock(host->m_mutex);
        host->m_runnerCalls.push_back({position, window, GetCurrentThreadId()});
    }
    return host->onRun ? host->onRun(position, window) : 0;
}

// Returns 0 once the registration is recorded, and 1 when there is no current host.
int __stdcall FakeHost::RegisterPluginCallback(HMODULE module, PluginCallbackFn callback) {
    FakeHost* host = g_current;
    if (!host) return 1;
    std::lock_guard<std::mutex> lock(host->m_mutex);
    host->m_registrations.push_back({module, callback});
    return 0;
}

DebugCapture::DebugCapture() {
    {
        // Emptied before the handler is installed, so lines of an earlier capture go and none of
        // this one are lost.
        std::lock_guard<std::mutex> lock(g_debugMutex);
        g_debugLines.clear();
    }
    // The 1 puts this handler ahead of those already registered.
    m_handle = AddVectoredExceptionHandler(1, &DebugCapture::Handler);
}

DebugCapture::~DebugCapture() {
    if (m_handle) RemoveVectoredExceptionHandler(m_handle);
}

std::vector<std::u16string> DebugCapture::Lines() const {
    std::lock_guard<std::mutex> lock(g_debugMutex);
    return g_debugLines;
}

// Acting as the debugger: a print exception that returns to its raiser counts as consumed.
LONG CALLBACK DebugCapture::Handler(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    // The text pointer is the second parameter, so records with fewer are passed on before it is
    // read.
    if (record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    std::u16string line;
    if (record->ExceptionCode == PRINT_EXCEPTION_WIDE) {
        line = reinterpret_cast<const char16_t*>(record->ExceptionInformation[1]);
    } else if (record->ExceptionCode == PRINT_EXCEPTION) {
        const char* ansi = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        // With length -1 the count includes the terminator, so "abc" gives 4. If the conversion
        // fails the count is 0, and the single zero unit makes an empty line.
        const int units = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(units > 0 ? units : 1), L'\0');
        MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), units);
        line = zandor::AsUtf16(wide.c_str());
    } else {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    std::lock_guard<std::mutex> lock(g_debugMutex);
    g_debugLines.push_back(std::move(line));
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace fakehost
