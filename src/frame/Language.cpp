/*
 * Finds language tables by LANGID and texts by id or name, and holds the one table the open wizard
 * uses. Lookups return references and pointers into the constant tables, so nothing is copied
 * except in TextWith.
 */
#include "frame/Language.h"

#include <atomic>

#include "frame/NumberRule.h"

namespace zandor {
namespace {

// A wizard's worker reads the texts while the host's thread may open the next wizard.
std::atomic<const LanguageTable*> g_uiLanguage{&kLanguageTables[0]};

}  // namespace

const LanguageTable& LanguageForLangId(int langId) {
    for (const LanguageTable& table : kLanguageTables) {
        if (table.langId == langId) return table;
    }
    return kLanguageTables[0];
}

// Text without a leading number parses as 0 and so looks up LANGID 0.
const LanguageTable& LanguageForVariable(std::u16string_view value) {
    return LanguageForLangId(ParseInt(value));
}

bool IsDefaultLanguage(const LanguageTable& language) {
    // Compares addresses, so a copy of the default table does not count as default.
    return &language == &kLanguageTables[0];
}

const char16_t* Text(const LanguageTable& language, TextId id) {
    return language.texts[static_cast<int>(id)];
}

const char16_t* TextNamed(const LanguageTable& language, std::string_view id) {
    for (int i = 0; i < kTextCount; ++i) {
        if (id == kTextIdNames[i]) return language.texts[i];
    }
    return nullptr;
}

std::u16string TextWith(const LanguageTable& language, TextId id, std::u16string_view name,
                        std::u16string_view value) {
    std::u16string text(Text(language, id));
    const std::u16string braced = u"{" + std::u16string(name) + u"}";
    const size_t at = text.find(braced);
    // Only the first match is replaced; a text without the placeholder comes back unchanged.
    if (at != std::u16string::npos) text.replace(at, braced.size(), value);
    return text;
}

const LanguageTable& UiLanguage() {
    return *g_uiLanguage.load();
}

void SetUiLanguage(const LanguageTable& language) {
    // Keeps the address alone, so the table must outlive its use, as the elements of
    // kLanguageTables do.
    g_uiLanguage.store(&language);
}

}  // namespace zandor
