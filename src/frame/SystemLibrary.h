// Run-time loading of system DLLs from the system folder only: a DLL of the same name beside
// the installer (a downloads folder) is never picked up, for the DLL or for its dependencies.
#pragma once

#include <windows.h>

namespace zandor {

// Stays loaded for the life of the process, as system DLLs do. Null when absent.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace zandor
