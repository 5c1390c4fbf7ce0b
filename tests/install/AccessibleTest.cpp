// Screen readers and the install wizard: the accessible tree of each page and of the message
// box against the controls themselves, read from another thread and from another process; a
// default action, its events, and the end of the window.
#include <oleacc.h>

#include "AccessibleCheck.h"
#include "WizardFixture.h"

using namespace installtest;

namespace {

// Drives the real wizard and compares what accessibility clients read, do and hear with tables
// written out by hand. RunWizardWith gives each test a Driver for the live window, and calls that
// must run on the window's own thread go through Ask. Row order in the tables matters, because
// IdOf turns a row's position into the child id used for actions and events. The event tests
// collect into g_heard through Hear while PumpUntil dispatches messages on the thread that set the
// hook.
const std::vector<Expected> kStartPage = {
    {u"Zandor-安装", kStatic, u"Zandor-安装"},
    {u"btnMinPageStart", kPush, u"最小化"},
    {u"btnClosePageStart", kPush, u"关闭"},
    {u"btnInstallNow", kPush, u"立即安装"},
    {u"btnChangeCustom", kPush, u"自定义设置"},
};
// Child ids belong to the page as it is shown now: lbInstPath comes before btnInstallNow here, so
// that button is child 5, while on the plain start page it is child 4. The path box is expected to
// carry the text of its label as its name.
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

// Child ids count from 1 because 0 is CHILDID_SELF; prgInstall, the fifth row of its page, gives
// 5. An unknown name records a failure and returns 0, so the test goes on but then addresses the
// window's object itself.
long IdOf(const std::vector<Expected>& page, std::u16string_view control) {
    for (size_t i = 0; i < page.size(); ++i)
        if (page[i].control == control) return static_cast<long>(i + 1);
    ADD_FAILURE() << "no such control on the page";
    return 0;
}

TEST_F(Wizard, ReadersFindEachPageAsItsControlsShowIt) {
    // Manual reset, so once set it stays set and the wait in onRun passes whether it starts before
    // or after the signal.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int position, HWND) {
        if (position != SETUP) return 0;
        // Holds the SETUP step so that the installing page stays up while it is read.
        // InstallFinish, called after the release, brings the finish page.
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
            // CHILDID_SELF asks for the name of the window's own object, not of a child.
            ASSERT_EQ(reader.get()->get_accName(ChildId(CHILDID_SELF), &name), S_OK);
            EXPECT_EQ(TakeBstr(name), L"Zandor安装程序");
            VARIANT role;
            ASSERT_EQ(reader.get()->get_accRole(ChildId(CHILDID_SELF), &role), S_OK);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
        }
        d.Click(u"btnChangeCustom");
        d.Ask([&] { wizard.FindControl(u"ckCreateLink")->SetFocus(); });
        ExpectPage(d.hwnd(), kStartPageCustom, "start page with the custom settings");

        // An empty path is refused, so the install button opens the notice instead of starting the
        // installation.
        d.SetText(u"edtSetInstallPath", u"");
        d.Click(u"btnInstallNow");
        HWND box = WaitForMessageBox(5000);
        ASSERT_TRUE(box) << "no notice";
        ExpectPage(box, kNoticeBox, "notice");
        ClickInBox(box, u"btnOnlyOk");
        // The notice must be gone before the wizard is driven further.
        EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));

        UseOwnFolder(d);
        d.Click(u"btnInstallNow");
        ASSERT_EQ(d.State(), CInputSetting::kInstalling);
        d.Ask([&] { wizard.SetProgress(37); });
        ExpectPage(d.hwnd(), kInstallingPage, "installing page");
        // The progress bar is the last row of the page, so back() is its node; the 37 set above
        // must read as "37%".
        EXPECT_EQ(FromModel(d.hwnd(), kInstallingPage).back().value, L"37%");

        SetEvent(go);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        ExpectPage(d.hwnd(), kFinishPage, "finish page");
        d.Click(u"btnInstallFinish");
    });
    // Set again in case a failed assertion left the lambda before its own SetEvent; a second set
    // changes nothing.
    SetEvent(go);
    CloseHandle(go);
}

// The events a reader in this process hears, taken on the thread that pumps for them.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    // The child id, or CHILDID_SELF when the event concerns the client object as a whole.
    LONG child;
};
// Points to a vector local to the running test, so it must be null again before that vector goes
// out of scope. While it is null, Hear drops events.
std::vector<Heard>* g_heard = nullptr;

// An out-of-context hook calls this on the thread that set it, while that thread handles messages.
// The vector is therefore filled and searched on one thread without a lock.
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (g_heard) g_heard->push_back({event, window, object, child});
}

// The condition is tested before the deadline, so one that already holds returns true without
// pumping, even with ms at 0. The 20 ms limit on the wait lets conditions that no message
// announces, such as a flag set by another thread, be seen soon.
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
        // The option must start selected, or the cleared state expected below would prove nothing.
        ASSERT_TRUE(d.Selected(u"ckCreateLink"));

        std::vector<Heard> heard;
        g_heard = &heard;
        // The hook takes a whole range of event ids, so events between the two named ones arrive
        // as well; has() picks out the wanted event, window and child.
        HWINEVENTHOOK hook =
            SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_INVOKED, nullptr, Hear,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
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
            // There is no pumping here: the invoked event must have been heard by the time
            // PumpUntil found the state change.
            EXPECT_TRUE(has(EVENT_OBJECT_INVOKED));
            EXPECT_FALSE(d.Selected(u"ckCreateLink"));
            VARIANT state;
            ASSERT_EQ(reader.get()->get_accState(ChildId(id), &state), S_OK);
            // Just the checked bit is compared, since the state may carry other flags.
            EXPECT_EQ(state.lVal & STATE_SYSTEM_CHECKED, 0);
            // A disabled control refuses it: clearing the agreement disables the install button.
            ASSERT_EQ(
                reader.get()->accDoDefaultAction(ChildId(IdOf(kStartPageCustom, u"ckAgreement"))),
                S_OK);
            // Waited for, because S_OK from the call does not mean that the action has run yet.
            EXPECT_TRUE(WaitUntil(2000, [&] { return !d.Enabled(u"btnInstallNow"); }));
            EXPECT_NE(
                reader.get()->accDoDefaultAction(ChildId(IdOf(kStartPageCustom, u"btnInstallNow"))),
                S_OK);
        }
        // Unhooked before g_heard is cleared and before the vector it points to is destroyed.
        UnhookWinEvent(hook);
        g_heard = nullptr;

        // The same from another process: the option comes back on.
        EXPECT_EQ(RunProbe(d.hwnd(), L"toggle " + std::to_wstring(id)).first, 0);
        // Exit code 0 means that the probe heard the state change, so the option can be read
        // without waiting.
        EXPECT_TRUE(d.Selected(u"ckCreateLink"));
        // Still choosing: the refused action on the install button started no installation.
        EXPECT_EQ(d.State(), CInputSetting::kChoosing);
        d.Click(u"btnClosePageStart");
    });
}

// What readers hear as the wizard changes by itself: a page change, a focus move, a new text,
// a new progress value.
TEST_F(Wizard, ReadersHearPageChangesFocusTextsAndProgress) {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    host.onRun = [&](int position, HWND) {
        if (position != SETUP) return 0;
        WaitForSingleObject(go, 100000);
        host.Call(&InstallFinish);
        return 0;
    };
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        // A usable folder is set first so that the install step below reaches the installing page.
        // It is done before the hook exists, so its own events are not recorded.
        UseOwnFolder(d);
        std::vector<Heard> heard;
        g_heard = &heard;
        // The range from reorder to value change also covers the focus and name-change events that
        // the steps expect.
        HWINEVENTHOOK hook =
            SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, Hear,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_TRUE(hook);
        // Waits up to 3 seconds for one event on one child, then empties the list whatever the
        // result, so that an event already heard cannot satisfy a later step.
        auto hears = [&](DWORD event, LONG child) {
            const bool got = PumpUntil(3000, [&] {
                for (const Heard& h : heard)
                    if (h.event == event && h.window == d.hwnd() && h.object == OBJID_CLIENT &&
                        h.child == child)
                        return true;
                return false;
            });
            heard.clear();
            return got;
        };
        // The order matters, as each step starts from the page the earlier ones left: the focus
        // step needs the custom settings shown, and the last two need the installing page. Page
        // changes are expected on the client object itself, the other events on a child whose id
        // comes from the table of the page then shown.
        const struct {
            const char* what;
            std::function<void()> act;
            DWORD event;
            LONG child;
        } kSteps[] = {
            {"custom settings shown", [&] { d.Click(u"btnChangeCustom"); }, EVENT_OBJECT_REORDER,
             CHILDID_SELF},
            {"focus to an option",
             [&] { d.Ask([&] { wizard.FindControl(u"ckCreateLink")->SetFocus(); }); },
             EVENT_OBJECT_FOCUS, IdOf(kStartPageCustom, u"ckCreateLink")},
            {"installing page", [&] { d.Click(u"btnInstallNow"); }, EVENT_OBJECT_REORDER,
             CHILDID_SELF},
            {"progress", [&] { wizard.SetProgressFromAnyThread(42); }, EVENT_OBJECT_VALUECHANGE,
             IdOf(kInstallingPage, u"prgInstall")},
            {"status text",
             [&] { wizard.SetLabelTextFromAnyThread(u"installStatusLabel", u"正在复制文件"); },
             EVENT_OBJECT_NAMECHANGE, IdOf(kInstallingPage, u"installStatusLabel")},
        };
        for (const auto& step : kSteps) {
            SCOPED_TRACE(step.what);
            // The first and third steps expect the same event on the same child, so a reorder left
            // in the list could let the third pass without a page change.
            heard.clear();
            step.act();
            EXPECT_TRUE(hears(step.event, step.child));
        }
        UnhookWinEvent(hook);
        g_heard = nullptr;
        SetEvent(go);
        EXPECT_TRUE(WaitUntil(3000, [&] { return d.Visible(u"pageInstallfinish"); }));
        d.Click(u"btnInstallFinish");
    });
    SetEvent(go);
    CloseHandle(go);
}

TEST_F(Wizard, ADefaultActionRunsOnlyAfterTheCallReturned) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.SetText(u"edtSetInstallPath", u"");  // the install button then opens the notice
        // The custom settings were not opened, so the id comes from the plain start page, where
        // the button is child 4.
        const long id = IdOf(kStartPage, u"btnInstallNow");
        // On the window's thread itself a call reaches the object directly.
        const auto boxDuringCall = d.Ask([&]() -> std::optional<bool> {
            IAccessible* object = nullptr;
            if (FAILED(AccessibleObjectFromWindow(d.hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                  IID_IAccessible,
                                                  reinterpret_cast<void**>(&object))))
                return std::nullopt;
            const HRESULT hr = object->accDoDefaultAction(ChildId(id));
            object->Release();
            if (hr != S_OK) return std::nullopt;
            // A wait of 0 looks once, while the window's thread is still inside this lambda and
            // has not returned to its message loop.
            return WaitForMessageBox(0) != nullptr;
        });
        // Ask wraps the lambda's own optional in another. The outer one is empty when Ask brought
        // no result, the inner one when the object or its action failed, and the bool inside tells
        // whether the box was already open.
        ASSERT_TRUE(boxDuringCall && *boxDuringCall) << "the action failed";
        EXPECT_FALSE(**boxDuringCall) << "the box opened inside the reader's call";
        // The window's thread is free again, so the action put off by the call can now run and
        // open the notice.
        HWND box = WaitForMessageBox(5000);
        ASSERT_TRUE(box) << "the action never ran";
        EXPECT_EQ(BoxText(box), u"您输入的路径不合法。");
        ClickInBox(box, u"btnOnlyOk");
        EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); }));
        d.Click(u"btnClosePageStart");
    });
}

TEST_F(Wizard, ReadersFindControlsByPointAndMoveTheFocus) {
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Click(u"btnChangeCustom");
        const Reader reader(d.hwnd());
        ASSERT_TRUE(reader.get());
        const auto tree = reader.Tree();
        // The loop indexes both lists with the same i, so their sizes must agree first.
        ASSERT_EQ(tree.size(), kStartPageCustom.size());
        for (size_t i = 0; i < tree.size(); ++i) {
            SCOPED_TRACE(zandor::ToUtf8(kStartPageCustom[i].control));
            const long id = static_cast<long>(i + 1);
            // An edit is a child with an object of its own, so hit tests and navigation must
            // return it as VT_DISPATCH, not as an id.
            const bool own = kStartPageCustom[i].role == kText;  // the edit's own object
            // The place is in screen pixels, as accHitTest expects. The centre is tested: edges at
            // 100 and 180 give 140.
            const RECT& r = tree[i].place;
            VARIANT hit;
            ASSERT_EQ(
                reader.get()->accHitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, &hit),
                S_OK);
            EXPECT_EQ(hit.vt, own ? VT_DISPATCH : VT_I4);
            if (!own) EXPECT_EQ(hit.lVal, id);
            // Releases the reference when the hit is an object; for a plain id there is nothing to
            // free.
            VariantClear(&hit);
            VARIANT next;
            // Eleven rows give three cases: from child 11 there is no next one and the answer is
            // S_FALSE, from child 7 the next is the path box and comes as an object, and from the
            // others it is id + 1. Starting from the path box itself also works by id, 8 leading
            // to 9.
            const HRESULT hr = reader.get()->accNavigate(NAVDIR_NEXT, ChildId(id), &next);
            if (i + 1 == tree.size()) {
                EXPECT_EQ(hr, S_FALSE);
            } else if (kStartPageCustom[i + 1].role == kText) {
                EXPECT_EQ(next.vt, VT_DISPATCH);
            } else {
                EXPECT_EQ(next.vt, VT_I4);
                EXPECT_EQ(next.lVal, id + 1);
            }
            VariantClear(&next);
        }

        const long option = IdOf(kStartPageCustom, u"ckAgreement");
        ASSERT_EQ(reader.get()->accSelect(SELFLAG_TAKEFOCUS, ChildId(option)), S_OK);
        // The control is asked on the window's own thread; value_or(false) makes a missing answer
        // fail the check.
        EXPECT_TRUE(
            d.Ask([&] { return wizard.FindControl(u"ckAgreement")->IsFocused(); }).value_or(false));
        VARIANT focus;
        ASSERT_EQ(reader.get()->get_accFocus(&focus), S_OK);
        EXPECT_EQ(focus.vt, VT_I4);
        EXPECT_EQ(focus.lVal, option);
        // Child 1 is the title, a static text that cannot take the focus, so the request is
        // answered with S_FALSE.
        EXPECT_EQ(reader.get()->accSelect(SELFLAG_TAKEFOCUS, ChildId(1)), S_FALSE) << "a text";
        // Into the path box: its native edit gets the keys, and the focus is its own object.
        const long path = IdOf(kStartPageCustom, u"edtSetInstallPath");
        ASSERT_EQ(reader.get()->accSelect(SELFLAG_TAKEFOCUS, ChildId(path)), S_OK);
        // GetFocus reports the focus of the calling thread's own message queue, so it has to be
        // called on the window's thread through Ask.
        EXPECT_TRUE(d.Ask([&] {
                         auto* edit = wizard.FindControl<zandor::ui::CEdit>(u"edtSetInstallPath");
                         return GetFocus() == edit->NativeWindow();
                     }).value_or(false));
        // The variant can be reused without clearing, as it held a plain VT_I4 until now. After
        // this call it holds an object reference, which is released below.
        ASSERT_EQ(reader.get()->get_accFocus(&focus), S_OK);
        EXPECT_EQ(focus.vt, VT_DISPATCH);
        VariantClear(&focus);
        d.Click(u"btnClosePageStart");
    });
}

// The host's thread is an apartment already, as an installer's main thread is: the wizard keeps
// it and leaves it so, and the thread goes on pumping after the wizard, as the installer's does.
TEST_F(Wizard, ReadersAreCutOffOnceTheWindowIsGone) {
    const zandor::ComScope hostApartment;
    ASSERT_TRUE(hostApartment.ok());
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> holding{false}, done{false};
    HANDLE askAgain = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Each starts with a value that its check rejects, so a call that was never made fails the
    // test.
    HRESULT before = E_FAIL, countAfter = S_OK, nameAfter = S_OK;
    std::thread other([&] {  // a reader in another apartment
        WaitUntil(10000, [&] { return window.load() != nullptr; });
        {
            const Reader reader(window.load());
            long count = 0;
            if (reader.get()) before = reader.get()->get_accChildCount(&count);
            // Set even when no object was obtained, so the driver does not wait out its 10
            // seconds. The reader keeps its reference until askAgain, which is signalled after the
            // wizard has ended.
            holding = true;
            WaitForSingleObject(askAgain, 30000);
            if (reader.get()) {
                countAfter = reader.get()->get_accChildCount(&count);
                BSTR name = nullptr;
                nameAfter = reader.get()->get_accName(ChildId(1), &name);
                SysFreeString(name);
            }
        }
        // Set after the Reader has been destroyed, so the main thread goes on pumping while the
        // reader's reference is released.
        done = true;
    });
    IAccessible* own = nullptr;  // the window thread's direct reference
    TestWizard wizard(u"");
    RunWizardWith(wizard, [&](Driver& d) {
        d.Ask([&] {
            // Called on the window's thread, this gives the object itself and not a proxy. The
            // reference is kept beyond the life of the window for the checks at the end.
            AccessibleObjectFromWindow(d.hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&own));
        });
        window = d.hwnd();
        EXPECT_TRUE(WaitUntil(10000, [&] { return holding.load(); }));
        // The window closes while both readers still hold their references.
        d.Click(u"btnClosePageStart");
    });
    SetEvent(askAgain);
    // Calls from the other apartment reach this thread as messages, so it must pump until the
    // reader is done; going straight to join could leave both threads waiting for each other.
    EXPECT_TRUE(PumpUntil(20000, [&] { return done.load(); }));
    other.join();
    CloseHandle(askAgain);
    EXPECT_EQ(before, S_OK);
    // The call no longer reaches the object: COM itself answers. Wine says "disconnected"
    // while another stub of the interface lives in the apartment, else "unknown interface".
    auto cutOff = [](HRESULT hr) {
        return hr == RPC_E_DISCONNECTED || hr == HRESULT_FROM_WIN32(RPC_S_UNKNOWN_IF);
    };
    EXPECT_PRED1(cutOff, countAfter);
    EXPECT_PRED1(cutOff, nameAfter);
    ASSERT_TRUE(own);
    long count = 0;
    // The reference still keeps the object alive, so this direct call reaches it without COM in
    // between. With its window gone, the object itself must answer that it is not connected.
    EXPECT_EQ(own->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    VARIANT end;
    EXPECT_EQ(own->accNavigate(NAVDIR_FIRSTCHILD, ChildId(CHILDID_SELF), &end),
              CO_E_OBJNOTCONNECTED);
    own->Release();
    // Still the host's apartment: the wizard undid exactly what it did.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE means that COM was already initialized on this thread with the same apartment model.
    // S_OK would mean that the wizard had closed the host's apartment.
    EXPECT_EQ(again, S_FALSE);
    // S_FALSE counts as a success and adds to the thread's COM count, so it needs its own
    // CoUninitialize.
    if (SUCCEEDED(again)) CoUninitialize();
}

}  // namespace
