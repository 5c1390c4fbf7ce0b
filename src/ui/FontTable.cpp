/*
 * Turns a layout's font list into GDI fonts once, in the constructor, and hands out borrowed
 * handles by index. FaceChooser settles the face for each entry, asking the system for its fonts
 * and leaving the fallback to ChooseFace. The underlined variants are made later, when Get is
 * first asked for one. The handles belong to the table and must not be used after it is gone.
 */
#include "ui/FontTable.h"

#include <algorithm>

#include "frame/Wide.h"
#include "ui/FontChoice.h"

namespace zandor::ui {
namespace {

// The layouts' face, and the size of the stand-in font for a layout without fonts.
constexpr char16_t kDefaultFace[] = u"\u5FAE\u8F6F\u96C5\u9ED1";
constexpr int kDefaultSize = 12;

// Called for each match, often several times for one face with different styles, so repeats are
// dropped. Returning 1 keeps the enumeration going.
int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) {
    auto* faces = reinterpret_cast<std::vector<std::u16string>*>(out);
    std::u16string face(FromWide(font->lfFaceName));
    if (std::find(faces->begin(), faces->end(), face) == faces->end()) faces->push_back(face);
    return 1;
}

// An empty `face` lists the faces that support the charset; a name lists only that face, so an
// empty result means it is not installed. Names are cut to 31 characters to leave room for the
// null.
std::vector<std::u16string> EnumerateFaces(HDC dc, BYTE charset, std::u16string_view face) {
    LOGFONTW query{};
    query.lfCharSet = charset;
    const size_t n = std::min(face.size(), size_t(LF_FACESIZE - 1));
    std::copy_n(face.data(), n, AsUtf16(query.lfFaceName));
    std::vector<std::u16string> faces;
    EnumFontFamiliesExW(dc, &query, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

// What is installed does not change while a window is built; ask once per table.
class FaceChooser {
public:
    FaceChooser() : m_dc(nullptr) {}
    std::u16string Choose(const std::u16string& wanted) {
        // Only whether something was found counts; the name is returned as the layout wrote it.
        if (!EnumerateFaces(m_dc.dc(), DEFAULT_CHARSET, wanted).empty()) return wanted;
        // A flag of its own, because an empty list is also an answer and should not be asked for
        // again.
        if (!m_cjkKnown) {
            m_cjk = EnumerateFaces(m_dc.dc(), GB2312_CHARSET, u"");
            m_cjkKnown = true;
        }
        return ChooseFace(wanted, false, m_cjk);
    }

private:
    WindowDc m_dc;
    bool m_cjkKnown = false;
    std::vector<std::u16string> m_cjk;
};

}  // namespace

CFontTable::CFontTable(const std::vector<FontDesc>& fonts) {
    std::vector<FontDesc> wanted = fonts;
    if (wanted.empty()) wanted.push_back({kDefaultFace, kDefaultSize, false});
    FaceChooser chooser;
    std::map<std::u16string, std::u16string> chosen;
    for (const FontDesc& font : wanted) {
        Entry e;
        auto known = chosen.find(font.face);
        // Each face name is looked up once, however many sizes or weights the layout uses it in.
        e.face =
            known != chosen.end() ? known->second : (chosen[font.face] = chooser.Choose(font.face));
        // A negative height asks for the character height without the internal leading: size 12
        // becomes -12.
        e.logFont.lfHeight = -font.size;
        e.logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        e.logFont.lfCharSet = DEFAULT_CHARSET;
        e.logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
        e.logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        e.logFont.lfQuality = ANTIALIASED_QUALITY;
        const size_t n = std::min(e.face.size(), size_t(LF_FACESIZE - 1));
        std::copy_n(e.face.data(), n, AsUtf16(e.logFont.lfFaceName));
        e.normal.reset(CreateFontIndirectW(&e.logFont));
        m_fonts.push_back(std::move(e));
    }
}

const CFontTable::Entry& CFontTable::At(int index) const {
    // With three fonts, both -1 and 3 give font 0, which exists because the constructor adds a
    // default to an empty list.
    if (index < 0 || static_cast<size_t>(index) >= m_fonts.size()) index = 0;
    return m_fonts[static_cast<size_t>(index)];
}

HFONT CFontTable::Get(int index, bool underline) const {
    const Entry& e = At(index);
    if (!underline) return e.normal.get();
    if (!e.underlined) {
        LOGFONTW lf = e.logFont;
        lf.lfUnderline = TRUE;
        e.underlined.reset(CreateFontIndirectW(&lf));
    }
    // If the underlined font cannot be made, the text is drawn without the line, and the next call
    // tries again.
    return e.underlined ? e.underlined.get() : e.normal.get();
}

const std::u16string& CFontTable::Face(int index) const {
    return At(index).face;
}

}  // namespace zandor::ui
