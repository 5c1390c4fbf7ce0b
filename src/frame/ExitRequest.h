// The request that asks every running viewer to quit.
#pragma once

namespace zandor {

// Posts the registered exit message to every top-level window; nothing before DllMain ran.
void BroadcastExitRequest();

}  // namespace zandor
