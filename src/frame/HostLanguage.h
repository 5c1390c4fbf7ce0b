// The installer's language, as the host's $LANGUAGE holds it now.
#pragma once

#include "frame/Language.h"

namespace zandor {

// The default table before Init and for a LANGID without a table.
const LanguageTable& HostLanguage();

}  // namespace zandor
