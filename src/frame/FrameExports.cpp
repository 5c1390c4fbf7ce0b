// Init, the script callback slots and the small constant exports.
#include <atomic>

#include "frame/DebugOut.h"
#include "frame/OutputLine.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Unload.h"

using namespace zandor;

namespace {

// Registering keeps the plug-in loaded for the whole installer, so the state survives.
UINT_PTR __cdecl PluginCallback(NSPIM message) {
    // NSPIM_GUIUNLOAD is ignored, so the hooks wait for the final unload.
    if (message == NSPIM_UNLOAD) RunUnloadHooks();
    return 0;
}

// The pop comes before the store, so an exception while popping leaves the slot's old value in
// place.
void SetSlot(std::atomic<int>& slot) {
    RunExport([&] { slot.store(PopInteger()); });
}

}  // namespace

extern "C" void __cdecl Init(HWND, int stringSize, wchar_t* variables, stack_t** stackTop,
                             extra_parameters* extra) {
    // The stack operations work through these pointers; until they are stored, a push does nothing
    // and a pop finds no entry.
    RunExport([&] {
        auto& state = State();
        state.stringSize.store(stringSize);
        state.variables.store(variables);
        state.stackTop.store(stackTop);
        state.extra.store(extra);
        // The host may pass no extra parameters; the callback is then not registered.
        if (extra && extra->RegisterPluginCallback) {
            extra->RegisterPluginCallback(state.module, PluginCallback);
        }
    });
}

// The number is a code position counted from 1: a stored 5 makes RunScriptCallback run position 4.
ZANDOR_EXPORT(OnSetup) { SetSlot(State().setupSlot); }
ZANDOR_EXPORT(OnSetupPost) { SetSlot(State().setupPostSlot); }
ZANDOR_EXPORT(OnUninstall) { SetSlot(State().uninstallSlot); }
ZANDOR_EXPORT(OnRepair) { SetSlot(State().repairSlot); }
ZANDOR_EXPORT(OnInstallRecSoft) { SetSlot(State().offerInstallSlot); }

// Exported only under the decorated name that scripts written for this plug-in call.
ZANDOR_EXPORT(SetRTLImpl) { SetSlot(State().rightToLeft); }

ZANDOR_EXPORT(GetSrcSoftID) {
    RunExport([] { PushText(u"8"); });
}

ZANDOR_EXPORT(GetCallbackMsg) {
    RunExport([] { PushText(u"2026"); });
}

ZANDOR_EXPORT(GetCallbackWnd) {
    RunExport([] {
        HWND window = State().installWindowHandle.load();
        // The host is a 32-bit process, so the handle fits an int; with no window open the script
        // gets 0.
        PushInteger(static_cast<int>(reinterpret_cast<INT_PTR>(window)));
    });
}

ZANDOR_EXPORT(OutPutMyString) {
    RunExport([] {
        // The top of the stack becomes the first part: with "y" above "x" the line reads "nsis
        // path:y-x".
        std::u16string a = PopText<260>();
        std::u16string b = PopText<260>();
        DebugLine(FormatOutputLine(a, b));
    });
}
