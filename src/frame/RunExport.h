// Every export's body runs inside RunExport: nothing thrown may reach the host.
#pragma once

#include <utility>

namespace zandor {

template <class Body>
void RunExport(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        // The export's contract is "silent failure": no push, no user-visible effect.
    }
}

}  // namespace zandor
