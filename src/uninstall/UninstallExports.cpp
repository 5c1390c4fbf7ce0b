// The uninstall wizard's exports: the wizard itself, what its worker reports, and the survey.
#include <windows.h>

#include <algorithm>

#include "frame/DebugOut.h"
#include "frame/PluginApi.h"
#include "frame/PluginState.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "frame/Text.h"
#include "ui/WizardRegistry.h"
#include "uninstall/InputSettingUnist.h"
#include "uninstall/ReasonMask.h"

using namespace zandor;

namespace {

// The cast holds because RunWizard registers a CInputSettingUnist under this kind. Null when no
// wizard is open.
CInputSettingUnist* OpenUninstallWizard() {
    return static_cast<CInputSettingUnist*>(ui::OpenWizard(ui::WizardKind::Uninstall).load());
}

// Caps the comment even when the host's strings are longer.
constexpr size_t COMMENT_FIELD = 1024;

// The reasons page as the script sees it; with no wizard open nothing was chosen.
CInputSettingUnist::Survey CurrentSurvey() {
    // A missing wizard and a window already gone both give an empty survey, and so a mask of 0.
    CInputSettingUnist* window = OpenUninstallWizard();
    if (!window) return {};
    return window->ReadSurveyFromAnyThread().value_or(CInputSettingUnist::Survey{});
}

}  // namespace

// The wizard lives on this stack frame; RunWizard empties the registry slot before it returns.
ZANDOR_EXPORT(ShowUnInstall) {
    RunExport([] {
        CInputSettingUnist window;
        window.RunWizard();
    });
}

ZANDOR_EXPORT(SetUninstProgress) {
    RunExport([] {
        // Popped before the wizard is looked up, so the argument leaves the stack even when none
        // is open.
        const int value = PopInteger();
        if (CInputSettingUnist* window = OpenUninstallWizard())
            window->SetProgressFromAnyThread(value);
    });
}

// Only records the request; the window's finish tick acts on it.
ZANDOR_EXPORT(UninstallFinish) {
    RunExport([] {
        if (CInputSettingUnist* window = OpenUninstallWizard())
            window->m_iUninstallState.store(CInputSettingUnist::kFinishRequested);
    });
}

ZANDOR_EXPORT(GetUnInstallReasonNo) {
    RunExport([] {
        const CInputSettingUnist::Survey survey = CurrentSurvey();
        const uint32_t mask = ReasonMask(survey.ticked, survey.comment);
        // Bit 0 is set only when the comment holds a value, so the dereference is valid.
        if (mask & 1) DebugLine(*survey.comment + u"&&&&&&&");
        const std::u16string text = ToDecimal(static_cast<int32_t>(mask));
        DebugLine(text + u"@@GetUnInstallReasonNo@@");
        PushText(text);
    });
}

ZANDOR_EXPORT(GetUnInstallReasonOthers) {
    RunExport([] {
        const std::u16string comment = ReasonComment(CurrentSurvey().comment);
        const int stringSize = State().stringSize.load();
        // A negative string size counts as 0 and gives an empty text; a size of 2048 gives room
        // for 1023 units and the terminator.
        const size_t room = std::min(COMMENT_FIELD, static_cast<size_t>(std::max(stringSize, 0)));
        const std::u16string text(CutAtCharacterBoundary(comment, room));
        DebugLine(text + u"@@GetUnInstallReasonOthers@@");
        PushText(text);
    });
}
