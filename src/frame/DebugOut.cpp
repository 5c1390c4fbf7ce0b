/*
 * Passes a text to the debugger.
 */
#include "frame/DebugOut.h"

#include <windows.h>

#include <string>

#include "frame/Wide.h"

namespace zandor {

void DebugLine(std::u16string_view text) {
    // A view may lack the terminator that OutputDebugStringW needs; the copy adds it.
    const std::u16string line(text);
    OutputDebugStringW(AsWide(line));
}

}  // namespace zandor
