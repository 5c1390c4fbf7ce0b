// The host's side of the plug-in calling frame, declared from its documented layout.
#pragma once

#include <windows.h>

// One string on the host's stack: a block of 2 * string size + 8 bytes from GlobalAlloc(GPTR).
struct stack_t {
    stack_t* next;
    wchar_t text[1];  // string size units in the real block
};

// Notifications of the host to a plug-in that registered a callback.
enum NSPIM { NSPIM_UNLOAD, NSPIM_GUIUNLOAD };
typedef UINT_PTR(__cdecl* PluginCallbackFn)(NSPIM);

// Four pointer-sized members, used by position.
struct extra_parameters {
    void* exec_flags;
    int(__stdcall* ExecuteCodeSegment)(int position, HWND window);
    void(__stdcall* validate_filename)(wchar_t* name);
    int(__stdcall* RegisterPluginCallback)(HMODULE module, PluginCallbackFn callback);
};

static_assert(sizeof(void*) == 4, "the host is a 32-bit process");
static_assert(sizeof(extra_parameters) == 4 * sizeof(void*), "members are used by position");
static_assert(sizeof(wchar_t) == sizeof(char16_t), "stack texts are UTF-16");

// Signature shared by every export the host calls by name.
#define ZANDOR_EXPORT(name) \
    extern "C" void __cdecl name(HWND, int, wchar_t*, stack_t**, extra_parameters*)
