#include "frame/Unload.h"

#include <atomic>

namespace zandor {
namespace {

// A few areas at most; a fixed table needs no allocation and no destructor at unload.
constexpr int MAX_HOOKS = 8;
std::atomic<UnloadHook> g_hooks[MAX_HOOKS];

}  // namespace

bool OnPluginUnload(UnloadHook hook) {
    for (auto& slot : g_hooks) {
        UnloadHook expected = nullptr;
        if (slot.compare_exchange_strong(expected, hook) || expected == hook) return true;
    }
    return false;
}

void RunUnloadHooks() {
    for (auto& slot : g_hooks) {
        if (UnloadHook hook = slot.exchange(nullptr)) hook();
    }
}

}  // namespace zandor
