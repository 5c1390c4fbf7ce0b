// The Win32 handles the plug-in owns, all on Unique<>: one way to hold each kind.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <ole2.h>

#include "frame/Unique.h"

namespace zandor {

// Threads, processes, tokens, events: null is none.
using UniqueHandle = Unique<HANDLE, &CloseHandle>;
// Files and toolhelp snapshots report failure as INVALID_HANDLE_VALUE.
using UniqueFile = Unique<HANDLE, &CloseHandle, InvalidIsMinusOne>;
using UniqueKey = Unique<HKEY, &RegCloseKey>;

// Both handles that CreateProcess hands out, so neither is left open on any path.
template <auto Close>
struct BasicProcessHandles {
    BasicProcessHandles() = default;
    explicit BasicProcessHandles(const PROCESS_INFORMATION& info)
        : process(info.hProcess), thread(info.hThread), id(info.dwProcessId) {}

    Unique<HANDLE, Close> process;
    Unique<HANDLE, Close> thread;
    DWORD id = 0;
};
using ProcessHandles = BasicProcessHandles<&CloseHandle>;

// A single-threaded COM apartment for this thread while the scope lasts. S_FALSE (already
// initialised) is balanced too; a thread in another mode keeps it and ok() is false.
class ComScope : public UndoScope<&CoUninitialize> {
public:
    ComScope() : UndoScope(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
};

// OLE for this thread while the scope lasts, as a script thread of the host gets it.
class OleScope : public UndoScope<&OleUninitialize> {
public:
    OleScope() : UndoScope(SUCCEEDED(OleInitialize(nullptr))) {}
};

}  // namespace zandor
