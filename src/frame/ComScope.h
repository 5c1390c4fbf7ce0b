// This thread's COM or OLE initialisation as a Unique<>: ended when the scope goes, and only
// when the initialisation succeeded.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "frame/Unique.h"

namespace zandor {

namespace detail {
inline void LeaveCom(int) { CoUninitialize(); }
inline void LeaveOle(int) { OleUninitialize(); }
}  // namespace detail

using ComScope = Unique<int, &detail::LeaveCom>;
using OleScope = Unique<int, &detail::LeaveOle>;

inline ComScope EnterCom(DWORD model = COINIT_APARTMENTTHREADED) {
    return ComScope(SUCCEEDED(CoInitializeEx(nullptr, model)) ? 1 : 0);
}
inline OleScope EnterOle() {
    return OleScope(SUCCEEDED(OleInitialize(nullptr)) ? 1 : 0);
}

}  // namespace zandor
