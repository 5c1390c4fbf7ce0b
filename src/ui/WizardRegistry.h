// The wizards open in this process, for the exports that ask them from the script's thread.
#pragma once

#include <atomic>

namespace zandor::ui {

class Wizard;

enum class WizardKind { Install, Uninstall };

// Set by a wizard for the whole of its run; null while none of that kind is open.
std::atomic<Wizard*>& OpenWizard(WizardKind kind);

}  // namespace zandor::ui
