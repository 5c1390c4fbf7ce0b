// The fonts of a layout, numbered from 0, each drawn with a face that is really installed.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "ui/Gdi.h"
#include "ui/LayoutTree.h"

namespace zandor::ui {

class CFontTable {
public:
    explicit CFontTable(const std::vector<FontDesc>& fonts);
    CFontTable(const CFontTable&) = delete;
    CFontTable& operator=(const CFontTable&) = delete;

    // An index the layout does not define gives font 0, or a default when there is none.
    HFONT Get(int index, bool underline = false) const;
    // The face that draws font `index`, after any fallback.
    const std::u16string& Face(int index) const;

private:
    struct Entry {
        LOGFONTW logFont{};
        std::u16string face;
        UniqueFont normal;
        mutable UniqueFont underlined;  // made when a showhtml text first asks
    };
    const Entry& At(int index) const;

    std::vector<Entry> m_fonts;  // never empty: a default stands in for an empty table
};

}  // namespace zandor::ui
