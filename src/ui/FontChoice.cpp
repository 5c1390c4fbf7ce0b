#include "ui/FontChoice.h"

#include <algorithm>

namespace zandor::ui {
namespace {

// Faces that look closest to the layouts' sans-serif face come first.
const char16_t* const kPreferred[] = {
    u"Microsoft YaHei",     u"\u5FAE\u8F6F\u96C5\u9ED1",
    u"WenQuanYi Micro Hei", u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1",
    u"Noto Sans CJK SC",    u"Source Han Sans SC",
    u"Droid Sans Fallback", u"SimHei",
    u"\u9ED1\u4F53",        u"SimSun",
    u"\u5B8B\u4F53",        u"NSimSun"};

}  // namespace

std::u16string ChooseFace(std::u16string_view wanted, bool wantedInstalled,
                          const std::vector<std::u16string>& cjkFaces) {
    if (wantedInstalled) return std::u16string(wanted);
    for (const char16_t* face : kPreferred) {
        if (std::find(cjkFaces.begin(), cjkFaces.end(), face) != cjkFaces.end()) return face;
    }
    // Vertical variants ("@face") turn every character on its side.
    for (const auto& face : cjkFaces) {
        if (!face.empty() && face.front() != u'@') return face;
    }
    return std::u16string(wanted);
}

}  // namespace zandor::ui
