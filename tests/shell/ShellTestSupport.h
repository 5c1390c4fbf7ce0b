// Files, folders and child processes for the shell tests under Wine.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Handles.h"

namespace shelltest {

std::wstring W(std::u16string_view text);
std::u16string U(std::wstring_view text);

// A fresh folder under the temp folder, removed with its content at the end; its path holds
// no ".", "_" or ".exe", so the name rules under test see only what a case adds.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& path() const { return m_path; }
    std::wstring operator/(std::wstring_view name) const {
        return m_path + L"\\" + std::wstring(name);
    }

private:
    std::wstring m_path;
};

bool Exists(const std::wstring& path);
void WriteText(const std::wstring& path, const std::string& bytes);
std::optional<std::string> ReadText(const std::wstring& path);
// Creates every missing folder of `path` (which may be a \\?\ path).
void MakeFolders(const std::wstring& path);

// Folder of the running test program: ZandorSetup.dll and the helper programs sit there.
std::wstring BinDir();

class Child {
public:
    // Starts `exe` with `arguments`; `environment` entries ("NAME=value") are added to ours.
    Child(const std::wstring& exe, const std::wstring& arguments,
          const std::vector<std::wstring>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return m_process.valid(); }
    DWORD id() const { return m_id; }
    HANDLE process() const { return m_process.get(); }
    // Exit code, or none when the child is still running after `ms`.
    std::optional<DWORD> Wait(DWORD ms);

private:
    zandor::UniqueHandle m_process;
    DWORD m_id = 0;
};

// Top-level windows of process `pid` with window class `className`.
std::vector<HWND> WindowsOf(DWORD pid, const wchar_t* className);
std::wstring WindowText(HWND window);
// Texts of the child controls of `window` with the class `className`.
std::vector<HWND> ControlsOf(HWND window, const wchar_t* className);

// Polls `ready` every 50 ms for up to `ms`.
template <class Ready>
bool WaitUntil(DWORD ms, Ready ready) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (ready()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(50);
    }
}

}  // namespace shelltest
