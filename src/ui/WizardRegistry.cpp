/*
 * Hands out a reference to one static atomic slot per wizard kind.
 */
#include "ui/WizardRegistry.h"

namespace zandor::ui {

std::atomic<Wizard*>& OpenWizard(WizardKind kind) {
    static std::atomic<Wizard*> open[2] = {nullptr, nullptr};
    return open[kind == WizardKind::Install ? 0 : 1];
}

}  // namespace zandor::ui
