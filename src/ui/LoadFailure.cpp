#include "ui/LoadFailure.h"

#include <windows.h>

#include <string>

#include "frame/DebugOut.h"
#include "frame/Text.h"

namespace zandor::ui {

void ReportLoadFailure(std::string_view why) {
    DebugLine(FromUtf8("skin: " + std::string(why)));
    MessageBoxW(nullptr, L"\u52A0\u8F7D\u8D44\u6E90\u6587\u4EF6\u5931\u8D25", L"Duilib",
                MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

}  // namespace zandor::ui
