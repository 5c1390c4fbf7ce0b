/*
 * Joins two texts behind a fixed prefix; the cut counts the prefix too.
 */
#include "frame/OutputLine.h"

#include "frame/Text.h"

namespace zandor {

std::u16string FormatOutputLine(std::u16string_view a, std::u16string_view b) {
    std::u16string line = u"nsis path:";
    line.append(a).append(u"-").append(b);
    return std::u16string(CutToField(line, 260));
}

}  // namespace zandor
