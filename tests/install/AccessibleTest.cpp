// Screen readers and the install wizard: the accessible tree of each page and of the message
// box against the controls themselves, read from another thread and from another process; a
// default action, its events, and the end of the window.
#include <oleacc.h>

#include <fstream>
#include <sstream>

#include "AccessibleReader.h"
#include "WizardFixture.h"
#include "frame/Text.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/ControlHost.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Progress.h"

using namespace installtest;
using zandor::ui::CButton;
using zandor::ui::CCombo;
using zandor::ui::CContainer;
using zandor::ui::CControl;
using zandor::ui::CControlHost;
using zandor::ui::CEdit;
using zandor::ui::CLabel;
using zandor::ui::COption;
using zandor::ui::CProgress;
using zandor::ui::Rect;

namespace installtest {

bool operator==(const AccessibleNode& a, const AccessibleNode& b) {
    return a.name == b.name && a.role == b.role && a.state == b.state && EqualRect(&a.place, &b.place) &&
           a.value == b.value;
}

void PrintTo(const AccessibleNode& n, std::ostream* os) {
    const std::string line = zandor::ToUtf8(U(DescribeNode(n)));
    *os << line;
}

}  // namespace installtest

namespace {

// What a reader must find, in this order: the control by its layout name (a label without one
// by its text), its role and the name a reader speaks.
struct Expected {
    const char16_t* control;
    long role;
    const char16_t* name;
};

constexpr long kStatic = ROLE_SYSTEM_STATICTEXT, kPush = ROLE_SYSTEM_PUSHBUTTON,
               kCheck = ROLE_SYSTEM_CHECKBUTTON, kText = ROLE_SYSTEM_TEXT;

const std::vector<Expected> kStartPage = {
    {u"Zandor-安装", kStatic, u"Zandor-安装"},
    {u"btnMinPageStart", kPush, u"最小化"},
    {u"btnClosePageStart", kPush, u"关闭"},
    {u"btnInstallNow", kPush, u"立即安装"},
    {u"btnChangeCustom", kPush, u"自定义设置"},
};
const std::vector<Expected> kStartPageCustom = {
    {u"Zandor-安装", kStatic, u"Zandor-安装"},
    {u"btnMinPageStart", kPush, u"最小化"},
    {u"btnClosePageStart", kPush, u"关闭"},
    {u"lbInstPath", kStatic, u"安装位置："},
    {u"btnInstallNow", kPush, u"立即安装"},
    {u"btnChangeCustom", kPush, u"自定义设置"},
    {u"comSelectPath", kPush, u"浏览"},
    {u"edtSetInstallPath", kText, u"安装位置："},
    {u"ckAgreement", kCheck, u"同意Zandor"},
    {u"btnAgreement", ROLE_SYSTEM_LINK, u"用户许可协议"},
    {u"ckCreateLink", kCheck, u"创建快捷方式"},
};
const std::vector<Expected> kInstallingPage = {
    {u"Zandor-安装", kStatic, u"Zandor-安装"},
    {u"btnMinPageOn", kPush, u"最小化"},
    {u"btnClosePageOn", kPush, u"关闭"},
    {u"installStatusLabel", kStatic, u"Zandor正在安装......"},
    {u"prgInstall", ROLE_SYSTEM_PROGRESSBAR, u""},
};
const std::vector<Expected> kFinishPage = {
    {u"Zandor-安装", kStatic, u"Zandor-安装"},
    {u"btnMinPageFinish", kPush, u"最小化"},
    {u"btnClosePageFinish", kPush, u"关闭"},
    {u"btnInstallRun", kPush, u"立即运行"},
    {u"btnInstallFinish", kPush, u"完成"},
    {u"Zandor安装完成！", kStatic, u"Zandor安装完成！"},
};
const std::vector<Expected> kNoticeBox = {
    {u"Zandor", kStatic, u"Zandor"},
    {u"lbTipInfo", kStatic, u"您输入的路径不合法。"},
    {u"btnClose", kPush, u"关闭"},
    {u"btnOnlyOk", kPush, u"确认"},
};

CControl* ByText(CControl* control, std::u16string_view text) {
    if (!control->IsVisible()) return nullptr;
    if (auto* container = dynamic_cast<CContainer*>(control)) {
        for (size_t i = 0; i < container->Count(); ++i)
            if (CControl* found = ByText(container->ChildAt(i), text)) return found;
        return nullptr;
    }
    return control->GetName().empty() && control->GetText() == text ? control : nullptr;
}

RECT OnScreen(HWND window, const Rect& r) {
    RECT out{r.left, r.top, r.right, r.bottom};
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&out), 2);
    return out;
}

// A native edit's own object tells its state; of that only these bits are ours to promise.
constexpr long kEditStateBits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE;

// The tree a reader must read, from the controls' own state on the window's thread.
std::vector<AccessibleNode> FromModel(HWND window, const std::vector<Expected>& expected) {
    return zandor::ui::RunOnWindowThread(window, [&] {
               std::vector<AccessibleNode> nodes;
               CControlHost* host = CControlHost::ForWindow(window);
               for (const Expected& e : expected) {
                   AccessibleNode node;
                   node.name = W(e.name);
                   node.role = e.role;
                   CControl* c = host ? host->FindControl(e.control) : nullptr;
                   if (!c && host) c = ByText(host->Root(), e.control);
                   if (!c) {
                       node.name = L"(no control " + W(e.control) + L")";
                       nodes.push_back(node);
                       continue;
                   }
                   Rect place = c->VisibleRect();
                   if (!c->IsEnabledInTree()) node.state |= STATE_SYSTEM_UNAVAILABLE;
                   if (c->AcceptsFocus()) node.state |= STATE_SYSTEM_FOCUSABLE;
                   if (c->IsFocused()) node.state |= STATE_SYSTEM_FOCUSED;
                   if (auto* option = dynamic_cast<COption*>(c); option && option->IsSelected())
                       node.state |= STATE_SYSTEM_CHECKED;
                   if (e.role == kStatic || e.role == ROLE_SYSTEM_PROGRESSBAR)
                       node.state |= STATE_SYSTEM_READONLY;
                   if (e.role == ROLE_SYSTEM_LINK) node.state |= STATE_SYSTEM_LINKED;
                   if (auto* combo = dynamic_cast<CCombo*>(c)) place = combo->DropButtonRect();
                   if (auto* bar = dynamic_cast<CProgress*>(c))
                       node.value = std::to_wstring(bar->GetValue()) + L"%";
                   node.place = OnScreen(window, place);
                   if (auto* edit = dynamic_cast<CEdit*>(c)) {
                       GetWindowRect(edit->NativeWindow(), &node.place);
                       node.state &= kEditStateBits;
                       node.value = W(edit->GetText());
                   }
                   node.id = e.role == kText ? 0 : static_cast<long>(nodes.size() + 1);
                   nodes.push_back(node);
               }
               return nodes;
           })
        .value_or(std::vector<AccessibleNode>{});
}

std::vector<AccessibleNode> ForCompare(std::vector<AccessibleNode> nodes) {
    for (auto& n : nodes)
        if (n.role == kText) n.state &= kEditStateBits;
    return nodes;
}

// A reader on this thread, in the multi-threaded apartment as COM's own threads are.
class Reader {
public:
    explicit Reader(HWND window) {
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&m_object));
    }
    ~Reader() {
        if (m_object) m_object->Release();
        if (m_com) CoUninitialize();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    IAccessible* get() const { return m_object; }
    std::vector<AccessibleNode> Tree() const {
        return m_object ? ForCompare(ReadChildren(m_object)) : std::vector<AccessibleNode>{};
    }

private:
    bool m_com = false;
    IAccessible* m_object = nullptr;
};

std::wstring ProbePath() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'\\')) + L"\\AccessibleProbe.exe";
}

// Runs the probe with `args` after the window; its exit code (-1: did not run) and output.
std::pair<int, std::string> RunProbe(HWND window, const std::wstring& args) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"probe" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {-1, {}};
    std::wstring line = L"\"" + ProbePath() + L"\" " +
                        std::to_wstring(reinterpret_cast<uintptr_t>(window)) + L" " + args;
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &info);
    CloseHandle(file);
    if (!started) return {-1, {}};
    CloseHandle(info.hThread);
    DWORD code = 9;
    if (WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 9);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    std::ifstream in(std::filesystem::path(out), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    DeleteFileW(out.c_str());
    return {static_cast<int>(code), text.str()};
}

// The probe's reading, parsed back into nodes.
std::vector<AccessibleNode> TreeFromAnotherProcess(HWND window) {
    const auto [code, text] = RunProbe(window, L"tree");
    EXPECT_EQ(code, 0) << "the probe could not read the window";
    std::vector<AccessibleNode> nodes;
    std::istringstream lines(text);
    std::string utf8;
    while (std::getline(lines, utf8)) {
        if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();  // the C runtime's text mode
        const std::wstring line = W(zandor::FromUtf8(utf8));
        std::vector<std::wstring> fields;
        size_t from = 0;
        for (size_t tab; (tab = line.find(L'\t', from)) != std::wstring::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        if (fields.size() != 6) {
            ADD_FAILURE() << "probe line: " << utf8;
            continue;
        }
        AccessibleNode n;
        n.id = std::stol(fields[0]);
        n.name = fields[1];
        n.role = std::stol(fields[2]);
        n.state = std::stol(fields[3]);
        swscanf(fields[4].c_str(), L"%ld,%ld,%ld,%ld", &n.place.left, &n.place.top, &n.place.right,
                &n.place.bottom);
        n.value = fields[5];
        nodes.push_back(n);
    }
    return ForCompare(nodes);
}

void ExpectPage(HWND window, const std::vector<Expected>& expected, const char* page) {
    const auto model = FromModel(window, expected);
    const Reader reader(window);
    ASSERT_TRUE(reader.get()) << page;
    EXPECT_EQ(reader.Tree(), model) << page << ", another thread";
    EXPECT_EQ(TreeFromAnotherProcess(window), model) << page << ", another process";
}

long IdOf(const std::vector<Expected>& page, std::u16string_view control) {
    for (size_t i = 0; i < page.size(); ++i)
        if (page[i].control == control) return static_cast<long>(i + 1);
    ADD_FAILURE() << "no such control on the page";
    return 0;
}

TEST_F(Wizard, ReadersFindEachPageAsItsControlsShowIt) {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int position, HWND) {
        if (position != SETUP) return 0;
        WaitForSingleObject(go, 100000);
        host.Call(&InstallFinish);
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        ExpectPage(d.hwnd(), kStartPage, "start page");
        {
            const Reader reader(d.hwnd());
            BSTR name = nullptr;
            ASSERT_EQ(reader.get()->get_accName(ChildId(CHILDID_SELF), &name), S_OK);
            EXPECT_EQ(TakeBstr(name), L"Zandor安装程序");
            VARIANT role;
            ASSERT_EQ(reader.get()->get_accRole(ChildId(CHILDID_SELF), &role), S_OK);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
        }
        d.Click(u"btnChangeCustom");
        d.Ask([&] { wizard.FindControl(u"ckCreateLink")->SetFocus(); });
        ExpectPage(d.hwnd(), kStartPageCustom, "start page with the custom settings");

        d.SetText(u"edtSetInstallPath", u"");
        d.Click(u"btnInstallNow");
        HWND box = WaitForMessageBox(5000);
        ASSERT_TRUE(box) << "no notice";
        ExpectPage(box, kNoticeBox, "notice");
        ClickInBox(box, u"btnOnlyOk");
        EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));

        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        ASSERT_EQ(d.State(), CInputSetting::kInstalling);
        d.Ask([&] { wizard.SetProgress(37); });
        ExpectPage(d.hwnd(), kInstallingPage, "installing page");
        EXPECT_EQ(FromModel(d.hwnd(), kInstallingPage).back().value, L"37%");

        SetEvent(go);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        ExpectPage(d.hwnd(), kFinishPage, "finish page");
        d.Click(u"btnInstallFinish");
    });
    SetEvent(go);
    CloseHandle(go);
}

// The events a reader in this process hears, taken on the thread that pumps for them.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Heard>* g_heard = nullptr;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (g_heard) g_heard->push_back({event, window, object, child});
}

bool PumpUntil(DWORD ms, const std::function<bool()>& ready) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!ready()) {
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

TEST_F(Wizard, ADefaultActionTogglesAnOptionAndReadersHearIt) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnChangeCustom");
        const long id = IdOf(kStartPageCustom, u"ckCreateLink");
        ASSERT_TRUE(d.Selected(u"ckCreateLink"));

        std::vector<Heard> heard;
        g_heard = &heard;
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_INVOKED, nullptr,
                                             Hear, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_TRUE(hook);
        {
            const Reader reader(d.hwnd());
            ASSERT_EQ(reader.get()->accDoDefaultAction(ChildId(id)), S_OK);
            auto has = [&](DWORD event) {
                for (const Heard& h : heard)
                    if (h.event == event && h.window == d.hwnd() && h.object == OBJID_CLIENT &&
                        h.child == id)
                        return true;
                return false;
            };
            EXPECT_TRUE(PumpUntil(5000, [&] { return has(EVENT_OBJECT_STATECHANGE); }));
            EXPECT_TRUE(has(EVENT_OBJECT_INVOKED));
            EXPECT_FALSE(d.Selected(u"ckCreateLink"));
            VARIANT state;
            ASSERT_EQ(reader.get()->get_accState(ChildId(id), &state), S_OK);
            EXPECT_EQ(state.lVal & STATE_SYSTEM_CHECKED, 0);
            // A disabled control refuses it: clearing the agreement disables the install button.
            ASSERT_EQ(reader.get()->accDoDefaultAction(ChildId(IdOf(kStartPageCustom, u"ckAgreement"))), S_OK);
            EXPECT_TRUE(WaitUntil(2000, [&] { return !d.Enabled(u"btnInstallNow"); }));
            EXPECT_NE(reader.get()->accDoDefaultAction(ChildId(IdOf(kStartPageCustom, u"btnInstallNow"))), S_OK);
        }
        UnhookWinEvent(hook);
        g_heard = nullptr;

        // The same from another process: the option comes back on.
        EXPECT_EQ(RunProbe(d.hwnd(), L"toggle " + std::to_wstring(id)).first, 0);
        EXPECT_TRUE(d.Selected(u"ckCreateLink"));
        EXPECT_EQ(d.State(), CInputSetting::kChoosing);
        d.Click(u"btnClosePageStart");
    });
}

TEST_F(Wizard, ADefaultActionRunsOnlyAfterTheCallReturned) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.SetText(u"edtSetInstallPath", u"");  // the install button then opens the notice
        const long id = IdOf(kStartPage, u"btnInstallNow");
        // On the window's thread itself a call reaches the object directly.
        const auto boxDuringCall = d.Ask([&]() -> std::optional<bool> {
            IAccessible* object = nullptr;
            if (FAILED(AccessibleObjectFromWindow(d.hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                  IID_IAccessible, reinterpret_cast<void**>(&object))))
                return std::nullopt;
            const HRESULT hr = object->accDoDefaultAction(ChildId(id));
            object->Release();
            if (hr != S_OK) return std::nullopt;
            return WaitForMessageBox(0) != nullptr;
        });
        ASSERT_TRUE(boxDuringCall && *boxDuringCall) << "the action failed";
        EXPECT_FALSE(**boxDuringCall) << "the box opened inside the reader's call";
        HWND box = WaitForMessageBox(5000);
        ASSERT_TRUE(box) << "the action never ran";
        EXPECT_EQ(BoxText(box), u"您输入的路径不合法。");
        ClickInBox(box, u"btnOnlyOk");
        EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
        d.Click(u"btnClosePageStart");
    });
}

TEST_F(Wizard, ReadersAreCutOffOnceTheWindowIsGone) {
    IAccessible* own = nullptr;  // the window thread's direct reference
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Ask([&] {
            AccessibleObjectFromWindow(d.hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&own));
        });
        ASSERT_TRUE(own);
        const Reader reader(d.hwnd());
        ASSERT_TRUE(reader.get());
        long count = 0;
        ASSERT_EQ(reader.get()->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, static_cast<long>(kStartPage.size()));
        d.Click(u"btnClosePageStart");
        ASSERT_TRUE(d.WaitEnded(5000));
        EXPECT_EQ(reader.get()->get_accChildCount(&count), RPC_E_DISCONNECTED);
        BSTR name = nullptr;
        EXPECT_EQ(reader.get()->get_accName(ChildId(1), &name), RPC_E_DISCONNECTED);
    });
    ASSERT_TRUE(own);
    long count = 0;
    EXPECT_EQ(own->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    VARIANT end;
    EXPECT_EQ(own->accNavigate(NAVDIR_FIRSTCHILD, ChildId(CHILDID_SELF), &end), CO_E_OBJNOTCONNECTED);
    own->Release();
}

}  // namespace
