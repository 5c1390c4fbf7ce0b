/*
 * Looks up the language table from the host's variable array on each call, so a changed variable
 * counts at the next call.
 */
#include "frame/HostLanguage.h"

#include "frame/PluginState.h"
#include "frame/Wide.h"

namespace zandor {
namespace {

constexpr int LANGUAGE_VARIABLE = 24;  // after $0-$9, $R0-$R9, $CMDLINE, $INSTDIR, $OUTDIR, $EXEDIR

}  // namespace

const LanguageTable& HostLanguage() {
    const wchar_t* variables = State().variables.load();
    const int size = State().stringSize.load();
    if (!variables || size <= 0) return LanguageForLangId(0);
    // Variables lie back to back: with a string size of 1024, this one starts at unit 24576.
    const wchar_t* value = variables + static_cast<size_t>(LANGUAGE_VARIABLE) * size;
    size_t length = 0;
    while (length < static_cast<size_t>(size) && value[length]) ++length;
    return LanguageForVariable(FromWide(value, length));
}

}  // namespace zandor
