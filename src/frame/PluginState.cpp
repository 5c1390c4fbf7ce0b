#include "frame/PluginState.h"

namespace zandor {

PluginState& State() {
    // Constant-initialised: usable from DllMain, never destroyed.
    static PluginState state;
    return state;
}

}  // namespace zandor
