// A stand-in for the installer host: a real stack_t list allocated the host's way, an
// extra_parameters record with a recording code-segment runner, and calls into the built
// ZandorSetup.dll by export name, so tests exercise the DLL as shipped.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/PluginApi.h"

namespace fakehost {

class FakeHost {
public:
    struct RunnerCall {
        int position;
        HWND window;
        DWORD threadId;
    };
    struct Registration {
        HMODULE module;
        PluginCallbackFn callback;
    };

    // The host's default string size is 1024 units.
    explicit FakeHost(int stringSize = 1024, const wchar_t* dll = L"ZandorSetup.dll");
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    HMODULE Module() const { return m_module; }
    int StringSize() const { return m_stringSize; }

    // Stack, as the script sees it.
    void Push(std::u16string_view text);
    std::optional<std::u16string> Pop();
    std::vector<std::u16string> Entries() const;  // top first
    size_t Depth() const { return Entries().size(); }
    stack_t* Top() const { return m_top; }
    void Clear();
    // The script's variables as the host lays them out: $0-$9, $R0-$R9, $CMDLINE, $INSTDIR,
    // $OUTDIR, $EXEDIR, $LANGUAGE (24), each of string size units.
    static constexpr int LANGUAGE = 24;
    void SetVariable(int index, std::u16string_view text);

    using ExportFn = void(__cdecl*)(HWND, int, wchar_t*, stack_t**, extra_parameters*);

    // Calls an export with the host's frame; fails the test when the export is missing.
    void Call(const char* exportName);
    // The same frame for a function linked into the test itself (white-box tests).
    void Call(ExportFn fn);
    void CallInit() { Call("Init"); }
    FARPROC Proc(const char* exportName) const;
    template <class Fn>
    Fn ProcAs(const char* exportName) const {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(Proc(exportName)));
    }

    // What a script function "does" when the plug-in runs it; default returns 0.
    std::function<int(int position, HWND window)> onRun;
    std::vector<RunnerCall> RunnerCalls() const;
    std::vector<Registration> Registrations() const;  // every call, in order
    // Delivers the host's end-of-run notifications to every registered callback.
    void SendUnloadNotifications();

    // The last host created: the stdcall entry points of extra_parameters reach it here.
    static FakeHost* Current();

private:
    static int __stdcall ExecuteCodeSegment(int position, HWND window);
    static void __stdcall ValidateFilename(wchar_t*) {}
    static int __stdcall RegisterPluginCallback(HMODULE module, PluginCallbackFn callback);

    int m_stringSize;
    HMODULE m_module = nullptr;
    stack_t* m_top = nullptr;
    std::vector<wchar_t> m_variables;
    int m_execFlags[32] = {};
    extra_parameters m_extra{};
    mutable std::mutex m_mutex;
    std::vector<RunnerCall> m_runnerCalls;
    std::vector<Registration> m_registrations;
};

// Collects OutputDebugString lines of this process while it lives.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;
    std::vector<std::u16string> Lines() const;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info);
    void* m_handle = nullptr;
};

std::string Utf8(std::u16string_view text);

}  // namespace fakehost
