// A window whose skin cannot load, with the toolkit's own failure handling; it never returns.
#include <windows.h>

#include <cwchar>
#include <string>

#include "ui/WindowImplBase.h"

namespace {

class ProbeWindow : public zandor::ui::WindowImplBase {
public:
    ProbeWindow(int resourceId, std::u16string file) : m_id(resourceId), m_file(std::move(file)) {}
    const wchar_t* GetWindowClassName() const override { return L"ZandorBrokenSkinProbe"; }
    std::u16string GetSkinFile() const override { return m_file; }
    int GetResourceId() const override { return m_id; }

private:
    int m_id;
    std::u16string m_file;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring which = argv[1];
    int id = 105;
    std::u16string file = u"ComboxInputSettingInst.xml";
    if (which == L"missing-package")
        id = 106;  // no such resource
    else if (which == L"unreadable-package")
        id = 107;  // BrokenSkin.rc: not a zip
    else if (which == L"zip-bomb-package")
        id = 108;  // make_zip_bomb.py: the layout inflates far past its claimed size
    else if (which == L"missing-layout")
        file = u"NoSuchLayout.xml";
    else if (which != L"good")
        return 2;
    ProbeWindow window(id, file);
    if (!window.Create(nullptr, L"probe", 0x86C80000)) return 3;
    return 0;  // "good": the skin loaded
}
