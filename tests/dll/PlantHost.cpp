// A host in a folder with planted DLLs. "plugin": loads the plug-in by full path, as the
// installer does, and calls exports that reach the run-time loads; then lists the modules it
// holds and fails when one other than itself and the plug-in comes from its own folder.
// "control": loads one planted name the careless way, to show that the plant would be seen.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RobustSupport.h"
#include "frame/PluginApi.h"

namespace {

std::wstring OwnFolder() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'\\') + 1);
}

int __stdcall Runner(int, HWND) { return 0; }
void __stdcall Validate(wchar_t*) {}
int __stdcall Register(HMODULE, PluginCallbackFn) { return 0; }

struct Host {
    int size = 1024;
    stack_t* top = nullptr;
    std::vector<wchar_t> variables = std::vector<wchar_t>(1024 * 25);
    int flags[32] = {};
    extra_parameters extra{flags, &Runner, &Validate, &Register};
    HMODULE plugin = nullptr;

    void Push(const std::wstring& text) {
        auto* entry = static_cast<stack_t*>(GlobalAlloc(GPTR, sizeof(stack_t) + size * sizeof(wchar_t)));
        lstrcpynW(entry->text, text.c_str(), size);
        entry->next = top;
        top = entry;
    }
    void Clear() {
        while (top) {
            stack_t* next = top->next;
            GlobalFree(top);
            top = next;
        }
    }
    bool Call(const char* name) {
        using Fn = void(__cdecl*)(HWND, int, wchar_t*, stack_t**, extra_parameters*);
        auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(plugin, name)));
        if (!fn) {
            std::printf("no export %s\n", name);
            return false;
        }
        fn(nullptr, size, variables.data(), &top, &extra);
        Clear();
        return true;
    }
};

int RunPlugin(const std::wstring& folder) {
    Host host;
    host.plugin = LoadLibraryExW((folder + L"ZandorSetup.dll").c_str(), nullptr,
                                 LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!host.plugin) {
        std::printf("cannot load the plug-in: %lu\n", GetLastError());
        return 2;
    }
    robust::RefusingPort refusing;
    bool called = host.Call("Init");
    called &= host.Call("GetUserTempPath");  // shell32
    host.Push(L"C:\\one\\two.txt");
    called &= host.Call("GetParentFolder");  // shlwapi
    host.Push(L"https://127.0.0.1:" + std::to_wstring(refusing.Port()) + L"/offers.json");
    called &= host.Call("SetRecSoftUrl");  // libcurl: its global init and Schannel
    if (!called) return 2;

    int foreign = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    MODULEENTRY32W module{sizeof module};
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
        const std::wstring path = module.szExePath;
        const std::wstring name = module.szModule;
        const bool here = CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()),
                                               folder.c_str(), static_cast<int>(folder.size()),
                                               TRUE) == CSTR_EQUAL;
        std::printf("%ls\n", path.c_str());
        if (here && lstrcmpiW(name.c_str(), L"ZandorSetup.dll") != 0 &&
            lstrcmpiW(name.c_str(), L"planthost.exe") != 0) {
            ++foreign;
        }
    }
    CloseHandle(snapshot);
    return foreign == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const std::wstring folder = OwnFolder();
    if (mode == L"plugin") return RunPlugin(folder);
    if (mode == L"control" && argc > 2) return LoadLibraryW(argv[2]) ? 0 : 2;
    std::printf("usage: planthost plugin | control NAME\n");
    return 2;
}
