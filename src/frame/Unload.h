// Work that must wait for the host's last notification: never DllMain, never twice.
#pragma once

namespace zandor {

using UnloadHook = void (*)() noexcept;  // the host gets no exception from its callback

// Registering the same hook again is a no-op. False when every slot is taken.
bool OnPluginUnload(UnloadHook hook);

// Runs each registered hook once and forgets it; the host's NSPIM_UNLOAD calls this.
void RunUnloadHooks();

}  // namespace zandor
