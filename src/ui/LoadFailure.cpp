/*
 * Ends the process over a skin that failed to load: the trace gets the precise reason, the user a
 * general message, and the exit waits until the box is closed.
 */
#include "ui/LoadFailure.h"

#include <windows.h>

#include <string>

#include "frame/DebugOut.h"
#include "frame/Language.h"
#include "frame/Text.h"
#include "frame/Wide.h"

namespace zandor::ui {

void ReportLoadFailure(std::string_view why) {
    DebugLine(FromUtf8("skin: " + std::string(why)));
    const LanguageTable& language = UiLanguage();
    MessageBoxW(nullptr, AsWide(Text(language, TextId::SkinLoadFailed)),
                AsWide(Text(language, TextId::SkinLoadFailedTitle)), MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

}  // namespace zandor::ui
