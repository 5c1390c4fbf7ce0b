/*
 * Gives the shell tests throwaway folders, small file reads and writes, helper processes and a
 * look into those processes' windows. A Child owns the process handle that its waits and its
 * forced end go through, and its id is what WindowsOf searches by; the windows found there go on
 * to ControlsOf and WindowText. Failures to create a folder, write a file or start a process are
 * reported to the running test, and the caller carries on unless it checks. ReadText returns none
 * instead, so that a test can poll for a file.
 */
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/Wide.h"

namespace shelltest {

std::wstring W(std::u16string_view text) {
    return zandor::ToWideString(text);
}

std::u16string U(std::wstring_view text) {
    return zandor::FromWideString(text);
}

TempDir::TempDir() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = base;
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    // Process id, counter and tick count together keep names apart between parallel programs,
    // within one program, and when an id is used again.
    static LONG counter = 0;
    const std::wstring name = L"zshell" + std::to_wstring(GetCurrentProcessId()) + L"x" +
                              std::to_wstring(InterlockedIncrement(&counter)) + L"x" +
                              std::to_wstring(GetTickCount64());
    m_path = folder + L"\\" + name;
    std::error_code error;
    std::filesystem::remove_all(L"\\\\?\\" + m_path, error);
    EXPECT_TRUE(CreateDirectoryW(m_path.c_str(), nullptr)) << GetLastError();
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(L"\\\\?\\" + m_path, error);
}

// True for folders as well as files; a path that cannot be queried counts as missing.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteText(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Checked after the handle is closed, since a failed ASSERT leaves this function at once. It
    // does not end the calling test.
    ASSERT_EQ(written, bytes.size());
}

std::optional<std::string> ReadText(const std::wstring& path) {
    // Sharing for writing lets a test read a record while a helper still has it open. An empty
    // file gives an empty string, not none.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

void MakeFolders(const std::wstring& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    ASSERT_FALSE(error) << error.message();
}

std::wstring BinDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.rfind(L'\\'));
}

Child::Child(const std::wstring& exe, const std::wstring& arguments,
             const std::vector<std::wstring>& environment) {
    // Our own block with each added name replaced.
    auto nameOf = [](std::wstring_view entry) { return entry.substr(0, entry.find(L'=', 1)); };
    // An environment block is a run of "NAME=value" texts, each ended by a null, with one more
    // null after the last. The added entries go first, then ours, except those whose name was
    // replaced.
    std::wstring block;
    for (const auto& entry : environment) block += entry + L'\0';
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* p = own; *p; p += wcslen(p) + 1) {
            bool replaced = false;
            for (const auto& entry : environment) {
                // The search for "=" starts at index 1 because Windows keeps entries such as
                // "=C:=C:\dir", whose name itself begins with "=".
                const std::wstring a(nameOf(entry)), b(nameOf(p));
                if (lstrcmpiW(a.c_str(), b.c_str()) == 0) replaced = true;
            }
            if (!replaced) block += std::wstring(p) + L'\0';
        }
        FreeEnvironmentStringsW(own);
    }
    block += L'\0';
    // Kept in a variable because CreateProcessW may write into the command line it gets.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_UNICODE_ENVIRONMENT, environment.empty() ? nullptr : block.data(),
                       nullptr, &startup, &info)) {
        zandor::ProcessHandles started(info);
        m_process = std::move(started.process);
        m_id = started.id;
    } else {
        ADD_FAILURE() << "cannot start the helper, error " << GetLastError();
    }
}

Child::~Child() {
    if (!m_process) return;
    // A helper left over from a failed test is ended by force. Termination is not immediate, so
    // the wait below gives it time to release its files.
    if (WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) TerminateProcess(m_process.get(), 99);
    WaitForSingleObject(m_process.get(), 5000);
}

std::optional<DWORD> Child::Wait(DWORD ms) {
    // None also covers a child that never started, so callers check `started()` first.
    if (!m_process || WaitForSingleObject(m_process.get(), ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    return code;
}

namespace {

// Travels through the LPARAM of both enumerations. They finish before they return, so a local
// object is enough; ControlsOf leaves `pid` at 0 because CollectChild does not read it.
struct WindowQuery {
    DWORD pid;
    const wchar_t* className;
    std::vector<HWND> found;
};

bool HasClass(HWND window, const wchar_t* className) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return lstrcmpiW(name, className) == 0;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* q = reinterpret_cast<WindowQuery*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == q->pid && HasClass(window, q->className)) q->found.push_back(window);
    // TRUE keeps the enumeration going, so all matches are collected and not just the first.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* q = reinterpret_cast<WindowQuery*>(param);
    if (HasClass(child, q->className)) q->found.push_back(child);
    return TRUE;
}

}  // namespace

std::vector<HWND> WindowsOf(DWORD pid, const wchar_t* className) {
    WindowQuery query{pid, className, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    // Another process's control: WM_GETTEXT crosses, GetWindowTextW would not.
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<HWND> ControlsOf(HWND window, const wchar_t* className) {
    WindowQuery query{0, className, {}};
    // Visits nested controls at every depth, not only direct children.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

}  // namespace shelltest
