// The texts the user sees, one table per language, chosen by the installer's LANGID.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "LanguageTexts.h"

namespace zandor {

struct LanguageTable {
    int langId;
    const char16_t* tag;  // the skin package's folder of this language's own art
    const char16_t* texts[kTextCount];
};

// The default language first; written at build time from the checked tables.
extern const LanguageTable kLanguageTables[kLanguageCount];

// The table of that LANGID; the default table for any LANGID without one.
const LanguageTable& LanguageForLangId(int langId);
// The host's $LANGUAGE text, read by the host's number rule.
const LanguageTable& LanguageForVariable(std::u16string_view value);
bool IsDefaultLanguage(const LanguageTable& language);

const char16_t* Text(const LanguageTable& language, TextId id);
// The text of the id as the tables write it ("inst.caption"); null for an unknown id.
const char16_t* TextNamed(const LanguageTable& language, std::string_view id);
// The text with its one "{name}" replaced by `value`.
std::u16string TextWith(const LanguageTable& language, TextId id, std::u16string_view name,
                        std::u16string_view value);

// The language of the open wizard and its message boxes; the default until one opens.
const LanguageTable& UiLanguage();
void SetUiLanguage(const LanguageTable& language);

}  // namespace zandor
