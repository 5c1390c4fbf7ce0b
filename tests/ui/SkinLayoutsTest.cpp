// Every looked-up name of the three built layouts; expected values come from the skin's tables.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Option.h"
#include "ui/Progress.h"

namespace zandor::ui {
namespace {

using test::Narrow;
using test::TestWindow;

// Builds real windows from the skin's layout files and compares named controls with tables of
// kind, position, state and text. CheckLayout does the work for the three table tests: it creates
// a window through Built, checks its outer size and style, then walks the table twice. The first
// walk reads the states as loaded; the second switches pages with ShowOnly and reads positions, so
// the walks can't change places. IsKind turns the kind in a row into a dynamic_cast test. The last
// two tests build windows of their own for failed lookups and for values at load.
enum class Kind { Page, Button, Option, Label, Edit, Combo, Progress };

// A null control matches no kind, because dynamic_cast of a null pointer gives null.
bool IsKind(CControl* c, Kind kind) {
    switch (kind) {
        // Whatever derives from CContainer passes, so a Page row proves the base type and not a
        // particular layout class.
        case Kind::Page: return dynamic_cast<CContainer*>(c) != nullptr;
        case Kind::Option: return dynamic_cast<COption*>(c) != nullptr;
        case Kind::Button:
            // An option that also converts to CButton must not pass as a plain button, or a row
            // could hide a control built as the wrong kind.
            return dynamic_cast<CButton*>(c) != nullptr && !dynamic_cast<COption*>(c);
        case Kind::Edit: return dynamic_cast<CEdit*>(c) != nullptr;
        case Kind::Label:
            // The cast to CLabel alone would accept whatever derives from it, so buttons and edits
            // are ruled out explicitly.
            return dynamic_cast<CLabel*>(c) != nullptr && !dynamic_cast<CButton*>(c) &&
                   !dynamic_cast<CEdit*>(c);
        case Kind::Combo: return dynamic_cast<CCombo*>(c) != nullptr;
        case Kind::Progress: return dynamic_cast<CProgress*>(c) != nullptr;
    }
    // Reached just by a value that is none of the enumerators, since each case returns.
    return false;
}

// Unscoped, so the values convert to the int in Expected::flags and can be tested with &. They are
// separate bits and may be joined as 1 | 2 = 3; 0 stands for visible and not selected.
enum Flags { kHidden = 1, kSelected = 2 };

// Filled by aggregate initialisation, so the order of the members is the order of the columns in
// the tables. The strings are borrowed pointers to literals.
struct Expected {
    const char16_t* page;  // shown alone while the place is checked; null: the window itself
    const char16_t* name;
    Kind kind;
    // Left, top, width and height, which Rect::FromSize turns into edges: 288, 205, 74, 28 ends at
    // right 362 and bottom 233.
    int x, y, w, h;
    // The state before a page is switched; the position pass doesn't look at it.
    int flags;
    const char16_t* text;  // null: not checked
};

// Keeps one window for the length of a check. hwnd is null when creation fails, so it has to be
// tested before controls are looked up.
class Built {
public:
    explicit Built(const char16_t* file) : window(file) {
        hwnd = window.Create(nullptr, L"layout", 0x96C80000);
    }
    TestWindow window;
    HWND hwnd;
};

// Shows the page named by page and hides the others in the list. Text is compared through a view,
// since two pointers to equal literals need not be equal. Names the window lacks are skipped, and
// a page that isn't listed leaves the listed ones hidden.
void ShowOnly(TestWindow& w, const std::vector<const char16_t*>& pages, const char16_t* page) {
    for (const char16_t* p : pages) {
        if (CControl* c = w.FindControl(p)) c->SetVisible(std::u16string_view(p) == page);
    }
}

// An ASSERT returns from this function alone: a missing control ends the check of this layout, and
// the calling test then runs on. The page list may be empty when the rows have a null page.
void CheckLayout(const char16_t* file, Size size, const std::vector<const char16_t*>& pages,
                 const std::vector<Expected>& table) {
    Built b(file);
    ASSERT_NE(b.hwnd, nullptr) << b.window.failure;
    RECT r{};
    GetWindowRect(b.hwnd, &r);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);
    // WS_CAPTION covers two style bits, and comparing with 0 demands that both are off in the live
    // window.
    EXPECT_EQ(GetWindowLongW(b.hwnd, GWL_STYLE) & WS_CAPTION, 0) << "the caption style is removed";

    // States at load, before any page is switched.
    for (const Expected& e : table) {
        SCOPED_TRACE(Narrow(e.name));
        CControl* c = b.window.FindControl(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(IsKind(c, e.kind));
        // IsVisible answers for the control's own flag and not for its ancestors:
        // btnUnInstallStart has flags 0 and is expected visible although its page starts hidden.
        EXPECT_EQ(c->IsVisible(), !(e.flags & kHidden));
        if (auto* option = dynamic_cast<COption*>(c)) {
            // An option row without kSelected is checked too, so it must be off.
            EXPECT_EQ(option->IsSelected(), (e.flags & kSelected) != 0);
        }
        // Null skips the check, while an empty string demands an empty text, as for the path edit
        // of the install window.
        if (e.text) {
            EXPECT_EQ(Narrow(c->GetText()), Narrow(e.text));
        }
    }
    // Stacked pages push each other down when shown together, so places are read with a lone page
    // visible. pageStart and pageUnInstallOn both expect top 0, which can't hold while both are
    // shown.
    for (const Expected& e : table) {
        SCOPED_TRACE(Narrow(e.name));
        if (e.page) ShowOnly(b.window, pages, e.page);
        CControl* c = b.window.FindControl(e.name);
        ASSERT_NE(c, nullptr);
        // No layout call stands between the page switch and this read, so GetPos has to answer for
        // the new visibility by itself.
        EXPECT_EQ(c->GetPos(), Rect::FromSize(e.x, e.y, e.w, e.h));
    }
}

// The window has the height of its tallest page, 369, while the other three pages expect 266.
// pageAsk is the one page visible at load.
TEST(SkinLayouts, UninstallWindow) {
    const std::vector<const char16_t*> pages = {u"pageAsk", u"pageStart", u"pageUnInstallOn",
                                                u"pageUnInstallfinish"};
    const char16_t* ask = u"pageAsk";
    const char16_t* start = u"pageStart";
    const char16_t* on = u"pageUnInstallOn";
    const char16_t* fin = u"pageUnInstallfinish";
    // A page row names itself as its page, so that it is shown while its own place is read.
    const std::vector<Expected> table = {
        {ask, u"pageAsk", Kind::Page, 0, 0, 494, 266, 0, nullptr},
        {start, u"pageStart", Kind::Page, 0, 0, 494, 369, kHidden, nullptr},
        {on, u"pageUnInstallOn", Kind::Page, 0, 0, 494, 266, kHidden, nullptr},
        {fin, u"pageUnInstallfinish", Kind::Page, 0, 0, 494, 266, kHidden, nullptr},
        {ask, u"btnMinPageAsk", Kind::Button, 430, 7, 26, 26, 0, nullptr},
        {ask, u"btnClosePageAsk", Kind::Button, 456, 7, 26, 26, 0, nullptr},
        {ask, u"btnYes", Kind::Button, 288, 205, 74, 28, 0, nullptr},
        {ask, u"btnNo", Kind::Button, 383, 205, 74, 28, 0, nullptr},
        {start, u"btnMinPageStart", Kind::Button, 430, 7, 26, 26, 0, nullptr},
        {start, u"btnClosePageStart", Kind::Button, 456, 7, 26, 26, 0, nullptr},
        {start, u"ckDonotUse01", Kind::Option, 45, 100, 140, 15, 0, u"程序出错无法运行"},
        {start, u"ckDonotUse02", Kind::Option, 190, 100, 140, 15, 0, u"崩溃或无故退出"},
        {start, u"ckDonotUse03", Kind::Option, 328, 100, 140, 15, 0, u"CPU或内存占用过高"},
        {start, u"ckDonotUse04", Kind::Option, 45, 125, 140, 15, 0, u"看图卡"},
        {start, u"ckDonotUse05", Kind::Option, 190, 125, 140, 15, 0, u"与其他软件冲突"},
        {start, u"ckFuncLess01", Kind::Option, 45, 177, 140, 15, 0, u"图片加载速度慢"},
        {start, u"ckFuncLess02", Kind::Option, 190, 177, 140, 15, 0, u"该软件对我没有用"},
        {start, u"ckFuncLess03", Kind::Option, 328, 177, 140, 15, 0, u"没有我要的功能"},
        {start, u"ckOther01", Kind::Option, 45, 228, 140, 15, 0, u"操作不方便"},
        {start, u"ckOther02", Kind::Option, 190, 228, 140, 15, 0, u"升级到最新版本"},
        {start, u"edtSetInstallPath", Kind::Edit, 50, 262, 398, 22, 0, u"请输入您的意见或建议："},
        {start, u"btnUnInstallStart", Kind::Button, 288, 312, 74, 28, 0, nullptr},
        {start, u"btnUnInstallCancel", Kind::Button, 383, 312, 74, 28, 0, nullptr},
        {on, u"btnMinPageOn", Kind::Button, 430, 7, 26, 26, 0, nullptr},
        {on, u"btnClosePageOn", Kind::Button, 456, 7, 26, 26, 0, nullptr},
        {on, u"prgUnInstall", Kind::Progress, 25, 229, 445, 10, 0, nullptr},
        {fin, u"btnMinPageFinish", Kind::Button, 430, 7, 26, 26, 0, nullptr},
        {fin, u"btnClosePageFinish", Kind::Button, 456, 7, 26, 26, 0, nullptr},
        {fin, u"btnUnInstallFinish", Kind::Button, 378, 205, 74, 28, 0, nullptr},
    };
    CheckLayout(u"InputSettingUninst.xml", {494, 369}, pages, table);
}

// pageStart is 355 high at load, yet rows such as ckAgreement at top 405 expect places below that.
// Positions therefore come from the layout and are not clipped to the page.
TEST(SkinLayouts, InstallWindow) {
    const std::vector<const char16_t*> pages = {u"pageStart", u"pageInstallOn",
                                                u"pageInstallfinish"};
    const char16_t* start = u"pageStart";
    const char16_t* on = u"pageInstallOn";
    const char16_t* fin = u"pageInstallfinish";
    // Rows may share a place: ckSetDefaultViewPic and ckRecSoft1 both stand at 30, 287, and both
    // start hidden.
    const std::vector<Expected> table = {
        {start, u"pageStart", Kind::Page, 0, 0, 590, 355, 0, nullptr},
        {on, u"pageInstallOn", Kind::Page, 0, 0, 590, 405, kHidden, nullptr},
        {fin, u"pageInstallfinish", Kind::Page, 0, 0, 590, 405, kHidden, nullptr},
        {start, u"btnMinPageStart", Kind::Button, 526, 7, 26, 26, 0, nullptr},
        {start, u"btnClosePageStart", Kind::Button, 552, 7, 26, 26, 0, nullptr},
        {start, u"lbInstPath", Kind::Label, 31, 375, 70, 14, 0, u"安装位置："},
        {start, u"btnInstallNow", Kind::Button, 220, 215, 147, 48, 0, nullptr},
        {start, u"btnInstallCancel", Kind::Button, 480, 346, 80, 28, kHidden, nullptr},
        {start, u"btnChangeCustom", Kind::Button, 480, 310, 100, 20, 0, u"自定义设置"},
        {start, u"comSelectPath", Kind::Combo, 92, 370, 359, 23, 0, nullptr},
        {start, u"edtSetInstallPath", Kind::Edit, 100, 371, 328, 22, 0, u""},
        {start, u"ckAgreement", Kind::Option, 30, 405, 109, 15, kSelected, u"同意Zandor"},
        {start, u"btnAgreement", Kind::Button, 140, 405, 80, 17, 0,
         u"<u><c #95cefe>用户许可协议</c></u>"},
        {start, u"ckSetDefaultViewPic", Kind::Option, 30, 287, 115, 15, kHidden,
         u"关联所有图片格式"},
        {start, u"ckSetRightMenu", Kind::Option, 180, 287, 90, 15, kHidden, u"添加右键菜单"},
        {start, u"ckCreateLink", Kind::Option, 320, 405, 91, 15, kSelected, u"创建快捷方式"},
        {start, u"ckRecSoft1", Kind::Option, 30, 287, 120, 15, kHidden, nullptr},
        {start, u"ckRecSoft2", Kind::Option, 180, 287, 120, 15, kHidden, nullptr},
        {start, u"ckRecSoft3", Kind::Option, 320, 287, 120, 15, kHidden, nullptr},
        {on, u"btnMinPageOn", Kind::Button, 526, 7, 26, 26, 0, nullptr},
        {on, u"btnClosePageOn", Kind::Button, 552, 7, 26, 26, 0, nullptr},
        {on, u"installStatusLabel", Kind::Label, 51, 331, 300, 14, 0, u"Zandor正在安装......"},
        {on, u"prgInstall", Kind::Progress, 46, 352, 506, 10, 0, nullptr},
        {fin, u"btnMinPageFinish", Kind::Button, 526, 7, 26, 26, 0, nullptr},
        {fin, u"btnClosePageFinish", Kind::Button, 552, 7, 26, 26, 0, nullptr},
        {fin, u"btnInstallRun", Kind::Button, 382, 348, 80, 28, 0, nullptr},
        {fin, u"btnInstallFinish", Kind::Button, 483, 348, 80, 28, 0, nullptr},
    };
    CheckLayout(u"InputSettingInst.xml", {590, 467}, pages, table);
}

// There are no pages to switch, so the rows are measured as loaded. btnCancel and btnOnlyOk expect
// the same rectangle and are both visible at load, so the layout itself makes no choice between
// them.
TEST(SkinLayouts, MessageBoxWindow) {
    const std::vector<Expected> table = {
        {nullptr, u"lbTipLogo", Kind::Label, 30, 65, 35, 35, 0, nullptr},
        {nullptr, u"lbTipInfo", Kind::Label, 80, 75, 240, 14, 0, u""},
        {nullptr, u"btnClose", Kind::Button, 325, 2, 23, 23, 0, nullptr},
        {nullptr, u"btnOk", Kind::Button, 158, 126, 84, 36, 0, u"确认"},
        {nullptr, u"btnCancel", Kind::Button, 254, 126, 84, 36, 0, u"取消"},
        {nullptr, u"btnOnlyOk", Kind::Button, 254, 126, 84, 36, 0, u"确认"},
    };
    CheckLayout(u"ComboxInputSettingInst.xml", {353, 180}, {}, table);
}

// The typed lookup gives null for an absent name and for a control of another type alike, so null
// alone doesn't tell a caller which it was.
TEST(SkinLayouts, NamesTheLayoutsLackAreNotFound) {
    Built b(u"InputSettingUninst.xml");
    ASSERT_NE(b.hwnd, nullptr) << b.window.failure;
    EXPECT_EQ(b.window.FindControl(u"ckDeletePersonalConfig"), nullptr);
    EXPECT_EQ(b.window.FindControl(u"ckdonotuse01"), nullptr);  // names are exact
    EXPECT_EQ(b.window.FindControl<CEdit>(u"ckDonotUse01"), nullptr)
        << "the wrong kind finds nothing";
    EXPECT_EQ(b.window.FindControl<CProgress>(u"btnYes"), nullptr);
    // The same name is found once the type fits, which shows that the null for CEdit came from the
    // type and not from the name.
    EXPECT_NE(b.window.FindControl<COption>(u"ckDonotUse01"), nullptr);
}

TEST(SkinLayouts, ProgressAndEditStatesAtLoad) {
    const struct {
        const char16_t* file;
        const char16_t* progress;
    } kCases[] = {{u"InputSettingInst.xml", u"prgInstall"},
                  {u"InputSettingUninst.xml", u"prgUnInstall"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(Narrow(c.file));
        // Built anew in each pass, so the bar is read as loaded.
        Built b(c.file);
        ASSERT_NE(b.hwnd, nullptr) << b.window.failure;
        auto* bar = b.window.FindControl<CProgress>(c.progress);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMinValue(), 0);
        EXPECT_EQ(bar->GetMaxValue(), 100);
        EXPECT_EQ(bar->GetValue(), 0);
    }
    Built uninstall(u"InputSettingUninst.xml");
    // The install layout uses this name for its path edit; here it belongs to the comment field of
    // the reasons page.
    auto* comment = uninstall.window.FindControl<CEdit>(u"edtSetInstallPath");
    ASSERT_NE(comment, nullptr);
    // The value reads as alpha, red, green, blue: fully opaque with three equal channels of 0x80,
    // a mid grey.
    EXPECT_EQ(comment->GetTextColor(), (Color{0xFF808080}));
}

}  // namespace
}  // namespace zandor::ui
