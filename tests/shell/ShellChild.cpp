// A stand-in installer process for the shell tests: exports that end or name their process
// run here, never in the test program. Usage: ShellChild MODE DLL-PATH; without arguments it
// only leaves a marker beside itself.
#include <windows.h>

#include <string>

#include "FakeHost.h"
#include "shell/Privileges.h"

namespace {

// Exit codes that show the child came back from the call.
constexpr int RETURNED = 42;
constexpr int STACK_TOUCHED = 2;
constexpr int BAD_USAGE = 64;

int CallExport(const wchar_t* dll, const char* name) {
    fakehost::FakeHost host(1024, dll);
    host.CallInit();
    host.Call(name);
    return host.Depth() == 0 ? RETURNED : STACK_TOUCHED;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Started without arguments (as a launched program is): leaves "<its path>.ran" and ends.
    if (argc == 1) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        HANDLE marker = CreateFileW((std::wstring(self) + L".ran").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, 0, nullptr);
        if (marker == INVALID_HANDLE_VALUE) return BAD_USAGE;
        CloseHandle(marker);
        return RETURNED;
    }
    if (argc < 3) return BAD_USAGE;
    const std::wstring mode = argv[1];
    if (mode == L"SaveVipNum") return CallExport(argv[2], "SaveVipNum");
    if (mode == L"IsAdminEx") return CallExport(argv[2], "IsAdminEx");
    // The refusal path of IsAdminEx, from the plug-in's own objects.
    if (mode == L"refuse") {
        zandor::WarnAndExitUnlessAdmin(false);
        return RETURNED;
    }
    return BAD_USAGE;
}
