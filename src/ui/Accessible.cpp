/*
 * Presents the painted controls to screen readers as accessible objects. AccessibleBridge answers
 * WM_GETOBJECT with one CAccessibleClient, whose child ids are positions in the flat list that
 * AccessibleItems builds afresh from the control tree. Edits with a native window get a
 * CAccessibleEdit around the system's object. Calls that need the controls are moved to the
 * window's thread, default actions are posted to the window and run later, and Update compares two
 * lists to raise change events. After Disconnect, objects still held by a reader answer such calls
 * with CO_E_OBJNOTCONNECTED.
 */
#include "ui/Accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/SystemLibrary.h"
#include "frame/Wide.h"
#include "ui/AccessibleNames.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/ControlHost.h"
#include "ui/Edit.h"
#include "ui/HtmlText.h"
#include "ui/Option.h"
#include "ui/Progress.h"
#include "ui/WindowTask.h"

namespace zandor::ui {
namespace {

// oleacc is loaded once a reader asks: a user without one never maps it.
struct Oleacc {
    // All three stay null when the library or the function is missing, so callers test a pointer
    // before they use it.
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStdObject = nullptr;
    decltype(&AccessibleObjectFromWindow) objectFromWindow = nullptr;
};

// The cast is not checked: Fn must be the exact type of the named function. A name that the module
// does not export gives null.
template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The static is filled once, on the first call, and a failed load is remembered too: there is no
// second try. The module is not freed here, so the pointers stay usable.
const Oleacc& OleaccFunctions() {
    static const Oleacc functions = [] {
        Oleacc f;
        if (HMODULE m = LoadSystemLibrary(L"oleacc.dll")) {
            f.lresultFromObject = Lookup<decltype(f.lresultFromObject)>(m, "LresultFromObject");
            f.createStdObject = Lookup<decltype(f.createStdObject)>(m, "CreateStdAccessibleObject");
            f.objectFromWindow =
                Lookup<decltype(f.objectFromWindow)>(m, "AccessibleObjectFromWindow");
        }
        return f;
    }();
    return functions;
}

// The number is the same for every window that registers this name, so the message alone proves
// nothing; RunAction goes by the token that comes with it.
UINT ActionMessage() {
    static const UINT message = RegisterWindowMessageW(L"ZandorAccessibleAction");
    return message;
}

// The length is passed along, so zeros inside the text survive. The string belongs to the caller,
// who frees it with SysFreeString. An empty text still gives an allocated string and S_OK.
HRESULT ToBstr(const std::u16string& text, BSTR* out) {
    *out = SysAllocStringLen(AsWide(text), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Used for ids, roles and states alike, as the interface passes all of them as VT_I4.
VARIANT ChildVariant(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// 0: the client itself; 1..n: a child; -1: no such child.
long IdOf(const VARIANT& v, size_t count) {
    if (v.vt != VT_I4) return -1;
    if (v.lVal == CHILDID_SELF) return 0;
    // With 5 items the ids 1 to 5 come back unchanged, while 6 and -3 give -1. The test for 1
    // comes first, so a negative id does not reach the cast to size_t.
    return v.lVal >= 1 && static_cast<size_t>(v.lVal) <= count ? v.lVal : -1;
}

// The words of a text, without the tags of a showhtml one.
std::u16string PlainText(const CLabel& label) {
    std::u16string text = label.GetText();
    if (!label.IsShowHtml()) return text;
    const auto runs = ParseHtmlText(text);
    // Markup that cannot be parsed is read out as it stands rather than dropped.
    if (!runs) return text;
    std::u16string plain;
    for (const TextRun& run : *runs) plain += run.text;
    return plain;
}

std::u16string EditName(const CControlHost& host, const CControl& edit) {
    // The naming holds the name of a label control and a text to fall back on. The second is used
    // when no label is named, when the window has none of that name, or when that control is not a
    // CLabel.
    const EditNaming naming = EditNamingOf(edit.GetName());
    if (const CControl* label = naming.label.empty() ? nullptr : host.FindControl(naming.label)) {
        if (auto* l = dynamic_cast<const CLabel*>(label)) return PlainText(*l);
    }
    return std::u16string(naming.otherwise);
}

std::u16string Percent(const CProgress& bar) {
    const int span = bar.GetMaxValue() - bar.GetMinValue();
    // The two ends may be set the wrong way round, and clamp requires its bounds in order.
    const int value = std::clamp(bar.GetValue(), std::min(bar.GetMinValue(), bar.GetMaxValue()),
                                 std::max(bar.GetMinValue(), bar.GetMaxValue()));
    // A range of 20 to 70 with value 45 gives (45 - 20) * 100 / 50 = 50. A reversed range works as
    // well: from 100 down to 0, value 25 gives -7500 / -100 = 75. The long long factor keeps the
    // product from overflowing an int.
    const long long percent = span == 0 ? 0 : (value - bar.GetMinValue()) * 100LL / span;
    std::u16string text;
    for (char c : std::to_string(percent)) text += static_cast<char16_t>(c);
    return text + u"%";
}

// Walks the tree depth first in child order, and that order fixes the child ids. A container adds
// its children but no item of its own, and an invisible one takes its whole subtree out of the
// list.
void Collect(const CControlHost& host, CControl* control, std::vector<AccessibleItem>& out) {
    if (!control->IsVisible()) return;
    if (auto* container = dynamic_cast<CContainer*>(control)) {
        for (size_t i = 0; i < container->Count(); ++i) Collect(host, container->ChildAt(i), out);
        return;
    }
    AccessibleItem item;
    item.control = control;
    item.rect = control->VisibleRect();
    if (item.rect.Empty()) return;  // hidden by a container, such as the folded start page
    if (!control->IsEnabledInTree()) item.state |= STATE_SYSTEM_UNAVAILABLE;
    if (control->AcceptsFocus()) item.state |= STATE_SYSTEM_FOCUSABLE;
    if (control->IsFocused()) item.state |= STATE_SYSTEM_FOCUSED;
    // The order of these tests matters. Options and buttons are labels too, as PlainText accepts
    // them, so the label test has to come last; otherwise they would be read out as static text.
    if (auto* edit = dynamic_cast<CEdit*>(control)) {
        // An edit whose native window does not exist yet is left out, for there is nothing the
        // system's object could be made from.
        if (!edit->NativeWindow()) return;
        item.role = ROLE_SYSTEM_TEXT;
        item.name = EditName(host, *edit);
        item.native = edit->NativeWindow();
    } else if (auto* option = dynamic_cast<COption*>(control)) {
        item.role = ROLE_SYSTEM_CHECKBUTTON;
        item.name = PlainText(*option);
        if (option->IsSelected()) item.state |= STATE_SYSTEM_CHECKED;
    } else if (auto* button = dynamic_cast<CButton*>(control)) {
        item.role = button->IsShowHtml() ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_PUSHBUTTON;
        item.name = PlainText(*button);
        // A button painted as a picture has no text, so a spoken name is looked up by its control
        // name.
        if (item.name.empty()) item.name = ImageControlName(button->GetName());
        if (item.role == ROLE_SYSTEM_LINK) item.state |= STATE_SYSTEM_LINKED;
    } else if (auto* combo = dynamic_cast<CCombo*>(control)) {
        // Only its drop button does something: it opens the folder browser.
        item.role = ROLE_SYSTEM_PUSHBUTTON;
        item.name = ImageControlName(combo->GetName());
        // Reduces the item to the button itself, so that location and hit test answer for the part
        // that can be clicked.
        item.rect = combo->DropButtonRect().Intersect(item.rect);
        if (item.rect.Empty()) return;
    } else if (auto* bar = dynamic_cast<CProgress*>(control)) {
        item.role = ROLE_SYSTEM_PROGRESSBAR;
        item.value = Percent(*bar);
        item.state |= STATE_SYSTEM_READONLY;
    } else if (auto* label = dynamic_cast<CLabel*>(control)) {
        item.name = PlainText(*label);
        if (item.name.empty()) return;  // a picture
        item.role = ROLE_SYSTEM_STATICTEXT;
        item.state |= STATE_SYSTEM_READONLY;
    } else {
        // Controls of other kinds get no item and thus no id.
        return;
    }
    out.push_back(std::move(item));
}

// IUnknown and a hand-made IDispatch over the IAccessible methods of the class.
class AccessibleBase : public IAccessible {
public:
    // Virtual because Release deletes the object through this base.
    virtual ~AccessibleBase() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The three interfaces share one pointer. That keeps COM's identity rule, by which a
        // client compares IUnknown pointers to tell whether two objects are the same.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        // The result of the atomic decrement is kept, because reading m_refs again could meet
        // another thread's change or an object already deleted.
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        // Zero says that there is no type information. As GetIDsOfNames resolves no name either,
        // callers of Invoke must know the fixed DISPID_ACC numbers.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        // IDispatch reserves this argument and requires it to be the null id.
        if (iid != GUID{}) return DISP_E_UNKNOWNINTERFACE;
        VARIANT child = ChildVariant(CHILDID_SELF);
        if (params && params->cArgs > 0) {
            // Arguments are stored in reverse order, so the first one is the last entry. One left
            // out, marked by VT_EMPTY or VT_ERROR, means the object itself, as does an empty
            // argument list.
            const VARIANT& arg = params->rgvarg[params->cArgs - 1];  // the first argument
            if (arg.vt == VT_I4)
                child.lVal = arg.lVal;
            else if (arg.vt == (VT_I4 | VT_BYREF) && arg.plVal)
                child.lVal = *arg.plVal;
            else if (arg.vt != VT_EMPTY && arg.vt != VT_ERROR)
                return DISP_E_TYPEMISMATCH;
        }
        // Takes the result when the caller passed no place for one, so the code below can write
        // without testing; the VariantClear at the end frees what was put there.
        VARIANT ignored;
        VariantInit(&ignored);
        VARIANT* out = result ? result : &ignored;
        VariantInit(out);
        HRESULT hr = DISP_E_MEMBERNOTFOUND;
        // Calls a string getter and hands its BSTR to the variant, which then owns it. With
        // another code than S_OK the variant stays empty.
        auto text = [&](HRESULT (AccessibleBase::*get)(VARIANT, BSTR*)) {
            BSTR value = nullptr;
            hr = (this->*get)(child, &value);
            if (hr == S_OK) {
                out->vt = VT_BSTR;
                out->bstrVal = value;
            }
        };
        // Serves the members that need at most a child id. Others, such as accLocation, accHitTest
        // and accNavigate, take the default branch and are reached through the interface itself.
        switch (id) {
            case DISPID_ACC_NAME: text(&AccessibleBase::NameOf); break;
            case DISPID_ACC_VALUE: text(&AccessibleBase::ValueOf); break;
            case DISPID_ACC_DEFAULTACTION: text(&AccessibleBase::DefaultActionOf); break;
            case DISPID_ACC_ROLE: hr = get_accRole(child, out); break;
            case DISPID_ACC_STATE: hr = get_accState(child, out); break;
            case DISPID_ACC_FOCUS: hr = get_accFocus(out); break;
            case DISPID_ACC_CHILDCOUNT:
                hr = get_accChildCount(&out->lVal);
                // The type is set after success, so a failed call leaves the variant as VT_EMPTY.
                if (hr == S_OK) out->vt = VT_I4;
                break;
            case DISPID_ACC_PARENT:
                hr = get_accParent(&out->pdispVal);
                if (hr == S_OK) out->vt = VT_DISPATCH;
                break;
            case DISPID_ACC_DODEFAULTACTION: hr = accDoDefaultAction(child); break;
            default: break;
        }
        VariantClear(&ignored);
        return hr;
    }

private:
    // These forwarders give the text helper member pointers of one class and one calling
    // convention; the virtual call inside still reaches the derived getter.
    HRESULT NameOf(VARIANT child, BSTR* out) { return get_accName(child, out); }
    HRESULT ValueOf(VARIANT child, BSTR* out) { return get_accValue(child, out); }
    HRESULT DefaultActionOf(VARIANT child, BSTR* out) { return get_accDefaultAction(child, out); }

    // Starts at one for the creator. Create gives that reference to a ComPtr, which takes it over
    // without adding another.
    std::atomic<ULONG> m_refs{1};
};

}  // namespace

class CAccessibleClient;

// A native edit's standard object under the name of its painted label, with the client as
// its parent.
class CAccessibleEdit final : public AccessibleBase {
public:
    static ComPtr<CAccessibleEdit> Create(CAccessibleClient& parent, CControl* control,
                                          ComPtr<IAccessible> inner) {
        return ComPtr<CAccessibleEdit>(new CAccessibleEdit(parent, control, std::move(inner)));
    }
    // The client calls this when the window goes. A reader may keep the object longer, and Inner
    // then refuses its calls instead of reaching into a window that is gone.
    void Disconnect() {
        m_parent = nullptr;
        m_inner.reset();
    }

    STDMETHODIMP get_accParent(IDispatch** out) override;
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override;
    // Methods built on Inner hand the system object's answer on unchanged. Parent, name and value
    // are answered through the client, because the system's object knows neither the painted label
    // nor this parent.
    STDMETHODIMP get_accChildCount(long* out) override {
        return Inner(&IAccessible::get_accChildCount, out);
    }
    STDMETHODIMP get_accChild(VARIANT c, IDispatch** out) override {
        return Inner(&IAccessible::get_accChild, c, out);
    }
    // The edit's text, never the cue it may be showing in its window.
    STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override;
    STDMETHODIMP get_accDescription(VARIANT c, BSTR* out) override {
        return Inner(&IAccessible::get_accDescription, c, out);
    }
    STDMETHODIMP get_accRole(VARIANT c, VARIANT* out) override {
        return Inner(&IAccessible::get_accRole, c, out);
    }
    STDMETHODIMP get_accState(VARIANT c, VARIANT* out) override {
        return Inner(&IAccessible::get_accState, c, out);
    }
    STDMETHODIMP get_accHelp(VARIANT c, BSTR* out) override {
        return Inner(&IAccessible::get_accHelp, c, out);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT c, long* topic) override {
        return Inner(&IAccessible::get_accHelpTopic, file, c, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT c, BSTR* out) override {
        return Inner(&IAccessible::get_accKeyboardShortcut, c, out);
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        return Inner(&IAccessible::get_accFocus, out);
    }
    STDMETHODIMP get_accSelection(VARIANT* out) override {
        return Inner(&IAccessible::get_accSelection, out);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT c, BSTR* out) override {
        return Inner(&IAccessible::get_accDefaultAction, c, out);
    }
    STDMETHODIMP accSelect(long flags, VARIANT c) override {
        return Inner(&IAccessible::accSelect, flags, c);
    }
    STDMETHODIMP accLocation(long* x, long* y, long* cx, long* cy, VARIANT c) override {
        return Inner(&IAccessible::accLocation, x, y, cx, cy, c);
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* out) override {
        return Inner(&IAccessible::accNavigate, direction, start, out);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* out) override {
        return Inner(&IAccessible::accHitTest, x, y, out);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT c) override {
        return Inner(&IAccessible::accDoDefaultAction, c);
    }
    // The name comes from the painted label, so a reader cannot set it.
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    STDMETHODIMP put_accValue(VARIANT c, BSTR value) override {
        return Inner(&IAccessible::put_accValue, c, value);
    }

private:
    CAccessibleEdit(CAccessibleClient& parent, CControl* control, ComPtr<IAccessible> inner)
        : m_parent(&parent), m_control(control), m_inner(std::move(inner)) {}

    // Calls the given interface method on the wrapped object. Arguments are taken by value, which
    // copies a VARIANT bit by bit, so the caller still owns whatever it refers to. Output
    // arguments stay untouched when the link is cut.
    template <class Method, class... Args>
    HRESULT Inner(Method method, Args... args) {
        if (!m_parent || !m_inner) return CO_E_OBJNOTCONNECTED;
        return (m_inner.get()->*method)(args...);
    }

    CAccessibleClient* m_parent;  // null once the window is gone; the parent outlives the link
    // Serves as a key: the client looks for this pointer among its current items before it reads
    // anything from the control.
    CControl* m_control;
    ComPtr<IAccessible> m_inner;
};

// The client area. Calls run on the window's thread: in its apartment they arrive there; a
// host thread of the multi-threaded apartment gets them on COM's threads, and they are sent on.
class CAccessibleClient final : public AccessibleBase {
public:
    static ComPtr<CAccessibleClient> Create(AccessibleBridge& bridge) {
        return ComPtr<CAccessibleClient>(new CAccessibleClient(bridge));
    }

    void Disconnect();

    STDMETHODIMP get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return Guarded([&]() -> HRESULT {
            // The parent is the system's object for the window itself, so a reader can climb from
            // the client area to the frame. Without oleacc the answer is S_FALSE and a null
            // pointer.
            auto fromWindow = OleaccFunctions().objectFromWindow;
            if (!fromWindow) return S_FALSE;
            return fromWindow(m_window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                              reinterpret_cast<void**>(out));
        });
    }
    STDMETHODIMP get_accChildCount(long* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        return Guarded([&] {
            *out = static_cast<long>(Items().size());
            return S_OK;
        });
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            // Zero is refused along with unknown ids, since the client is not its own child.
            if (id <= 0) return E_INVALIDARG;
            const AccessibleItem& item = items[id - 1];
            // S_FALSE with a null object tells the reader to go on asking this object with the id.
            if (!item.native) return S_FALSE;  // a simple element
            ComPtr<IAccessible> edit = EditObject(item);
            if (!edit) return S_FALSE;
            return edit.get()->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(out));
        });
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
        // No native getter is passed here: the item of an edit already carries the name of its
        // painted label.
        return Text(child, out, [&](const AccessibleItem* item) -> std::optional<std::u16string> {
            return item ? item->name : WindowText(m_window);
        });
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override {
        // For an edit the call goes round: Text forwards it to the wrapper, whose get_accValue
        // comes back to EditValue of this client. A progress bar answers with its percentage,
        // other children with DISP_E_MEMBERNOTFOUND.
        return Text(
            child, out,
            [&](const AccessibleItem* item) -> std::optional<std::u16string> {
                if (!item || item->role != ROLE_SYSTEM_PROGRESSBAR) return std::nullopt;
                return item->value;
            },
            &IAccessible::get_accValue);
    }
    STDMETHODIMP get_accDescription(VARIANT, BSTR* out) override { return None(out); }
    STDMETHODIMP get_accHelp(VARIANT, BSTR* out) override { return None(out); }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT, BSTR* out) override { return None(out); }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (topic) *topic = 0;
        return None(file);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Text(
            child, out,
            [&](const AccessibleItem* item) -> std::optional<std::u16string> {
                if (!item) return std::nullopt;
                // The word tells what the action would do next, so a checked box answers with
                // Uncheck.
                switch (item->role) {
                    case ROLE_SYSTEM_PUSHBUTTON: return std::u16string(Spoken(SpokenText::Press));
                    case ROLE_SYSTEM_LINK: return std::u16string(Spoken(SpokenText::Jump));
                    case ROLE_SYSTEM_CHECKBUTTON:
                        return std::u16string(Spoken((item->state & STATE_SYSTEM_CHECKED)
                                                         ? SpokenText::Uncheck
                                                         : SpokenText::Check));
                    default: return std::nullopt;
                }
            },
            &IAccessible::get_accDefaultAction);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
        return Number(
            child, out,
            [](const AccessibleItem* item) { return item ? item->role : ROLE_SYSTEM_CLIENT; },
            &IAccessible::get_accRole);
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
        return Number(
            child, out,
            [&](const AccessibleItem* item) {
                if (item) return item->state;
                long state = STATE_SYSTEM_FOCUSABLE;
                // The client counts as focused while its window has the keyboard and no painted
                // control holds the host's focus. GetFocus sees the calling thread's focus, so
                // this has to run on the window's thread.
                if (GetFocus() == m_window && !m_bridge->Host().Focus())
                    state |= STATE_SYSTEM_FOCUSED;
                return state;
            },
            &IAccessible::get_accState);
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return Guarded([&]() -> HRESULT {
            HWND focus = GetFocus();
            // Focus elsewhere gives S_FALSE and an empty variant. IsChild lets in focus that lies
            // in a child window of this one.
            if (focus != m_window && !IsChild(m_window, focus)) return S_FALSE;
            const auto items = Items();
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].control == m_bridge->Host().Focus()) return Element(items, i, out);
            }
            *out = ChildVariant(CHILDID_SELF);
            return S_OK;
        });
    }
    STDMETHODIMP get_accSelection(VARIANT* out) override {
        if (out) VariantInit(out);
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            if (id < 0) return E_INVALIDARG;
            // The comparison is exact, so SELFLAG_TAKEFOCUS combined with a selection flag is
            // turned down as well.
            if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
            CControl* control = id == 0 ? nullptr : items[id - 1].control;
            if (control && (!control->AcceptsFocus() || !control->IsEnabledInTree()))
                return S_FALSE;
            HWND focus = GetFocus();
            // The window takes the keyboard first, unless it or a child window has it already;
            // then the host moves its own focus. Id 0 passes null, meaning no control.
            if (focus != m_window && !IsChild(m_window, focus)) ::SetFocus(m_window);
            m_bridge->Host().SetFocus(control);
            return S_OK;
        });
    }
    STDMETHODIMP accLocation(long* x, long* y, long* cx, long* cy, VARIANT child) override {
        if (!x || !y || !cx || !cy) return E_POINTER;
        *x = *y = *cx = *cy = 0;
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            if (id < 0) return E_INVALIDARG;
            if (id > 0 && items[id - 1].native) {
                return Forward(items[id - 1], [&](IAccessible* edit) {
                    return edit->accLocation(x, y, cx, cy, ChildVariant(CHILDID_SELF));
                });
            }
            RECT r{};
            if (id == 0)
                GetClientRect(m_window, &r);
            else
                r = ToRECT(items[id - 1].rect);
            // A rectangle is passed as two points, from client to screen coordinates. With exactly
            // two points, Windows swaps left and right for a mirrored window, so the width below
            // stays positive.
            MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT*>(&r), 2);
            *x = r.left;
            *y = r.top;
            *cx = r.right - r.left;
            *cy = r.bottom - r.top;
            return S_OK;
        });
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(start, items.size());
            if (id < 0) return E_INVALIDARG;
            // 0 stands for no target. Out of 5 items, NEXT from 3 gives 4 and PREVIOUS gives 2;
            // NEXT from 5 gives 6, and PREVIOUS from 1 gives 0, which the range test below both
            // turns into S_FALSE. The client itself has no siblings here, and its children have no
            // children.
            long to = 0;
            switch (direction) {
                case NAVDIR_FIRSTCHILD: to = id == 0 ? 1 : 0; break;
                case NAVDIR_LASTCHILD: to = id == 0 ? static_cast<long>(items.size()) : 0; break;
                case NAVDIR_NEXT: to = id == 0 ? 0 : id + 1; break;
                case NAVDIR_PREVIOUS: to = id == 0 ? 0 : id - 1; break;
                default: return DISP_E_MEMBERNOTFOUND;  // no spatial order is kept
            }
            if (to < 1 || static_cast<size_t>(to) > items.size()) return S_FALSE;
            return Element(items, static_cast<size_t>(to - 1), out);
        });
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return Guarded([&]() -> HRESULT {
            POINT p{x, y};
            // The reader gives screen coordinates, while the items' rectangles are relative to the
            // client area.
            ScreenToClient(m_window, &p);
            RECT client{};
            GetClientRect(m_window, &client);
            if (!PtInRect(&client, p)) return S_FALSE;
            const auto items = Items();
            // Later controls are painted over earlier ones.
            for (size_t i = items.size(); i-- > 0;) {
                if (items[i].rect.Contains(Point{p.x, p.y})) return Element(items, i, out);
            }
            *out = ChildVariant(CHILDID_SELF);
            return S_OK;
        });
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            if (id < 0) return E_INVALIDARG;
            // The window as a whole has no default action.
            if (id == 0) return DISP_E_MEMBERNOTFOUND;
            const AccessibleItem& item = items[id - 1];
            if (item.native) {
                return Forward(item, [](IAccessible* edit) {
                    return edit->accDoDefaultAction(ChildVariant(CHILDID_SELF));
                });
            }
            if (item.role != ROLE_SYSTEM_PUSHBUTTON && item.role != ROLE_SYSTEM_CHECKBUTTON &&
                item.role != ROLE_SYSTEM_LINK) {
                return DISP_E_MEMBERNOTFOUND;
            }
            // Refused here so that the reader learns of it at once; RunAction tests again, because
            // the state may change before the message arrives.
            if (item.state & STATE_SYSTEM_UNAVAILABLE) return E_FAIL;
            // The click may open a modal box: it must not run inside a reader's call.
            m_bridge->PostAction(item.control);
            // S_OK means that the request was accepted for posting, not that the click has
            // happened.
            return S_OK;
        });
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

    // The text of an edit, asked by the edit's own wrapper.
    HRESULT EditValue(CControl* control, BSTR* out) {
        return Guarded([&]() -> HRESULT {
            // The pointer is used once it is found among the current items. A control that has
            // been hidden or removed since gives S_FALSE.
            for (const AccessibleItem& item : Items()) {
                if (item.control != control) continue;
                if (auto* edit = dynamic_cast<CEdit*>(control)) return ToBstr(edit->GetText(), out);
            }
            return S_FALSE;
        });
    }
    // The name of an edit's object, asked by the edit's own wrapper.
    HRESULT EditName(CControl* control, BSTR* out) {
        return Guarded([&]() -> HRESULT {
            // The name is worked out anew, so a changed label text shows in the next answer.
            for (const AccessibleItem& item : Items()) {
                if (item.control == control) return ToBstr(item.name, out);
            }
            return S_FALSE;
        });
    }
    HRESULT Parent(IDispatch** out) {
        return Guarded([&] {
            // The reference is for the caller, who releases it. Inside Guarded, a client without a
            // bridge is not handed out.
            AddRef();
            *out = this;
            return S_OK;
        });
    }

private:
    // The window must exist by now, which HandleMessage checks before it creates the client.
    // m_window has to stay declared in front of m_thread, whose value is worked out from it.
    explicit CAccessibleClient(AccessibleBridge& bridge)
        : m_bridge(&bridge),
          m_window(bridge.Host().Window()),
          m_thread(GetWindowThreadProcessId(m_window, nullptr)) {}

    // Runs fn on the window's thread, directly when already there. The bridge is tested inside the
    // inner function, thus after the change of thread, since the window may go away while the call
    // waits. A call that could not be delivered is reported as not connected too.
    template <class Fn>
    HRESULT Guarded(Fn fn) {
        auto here = [&]() -> HRESULT { return m_bridge ? fn() : CO_E_OBJNOTCONNECTED; };
        if (GetCurrentThreadId() == m_thread) return here();
        return RunOnWindowThread(m_window, here).value_or(CO_E_OBJNOTCONNECTED);
    }

    // Needs a live bridge, so it is called inside Guarded. An id is a position in one such list,
    // so a method must take a single list and use it throughout.
    std::vector<AccessibleItem> Items() const { return AccessibleItems(m_bridge->Host()); }

    ComPtr<IAccessible> EditObject(const AccessibleItem& item);

    // The local pointer keeps the edit's object alive until fn returns. E_FAIL means that no
    // object could be made for the edit.
    template <class Fn>
    HRESULT Forward(const AccessibleItem& item, Fn fn) {
        ComPtr<IAccessible> edit = EditObject(item);
        return edit ? fn(edit.get()) : E_FAIL;
    }

    // A child as a reader gets it back: an id, or the edit's own object.
    HRESULT Element(const std::vector<AccessibleItem>& items, size_t index, VARIANT* out) {
        if (items[index].native) {
            ComPtr<IAccessible> edit = EditObject(items[index]);
            // The reference taken by QueryInterface goes to the reader with the variant. If no
            // object can be had, the edit is still reported, by its id.
            if (edit && SUCCEEDED(edit.get()->QueryInterface(
                            __uuidof(IDispatch), reinterpret_cast<void**>(&out->pdispVal)))) {
                out->vt = VT_DISPATCH;
                return S_OK;
            }
        }
        *out = ChildVariant(static_cast<long>(index + 1));
        return S_OK;
    }

    // Common path of the string getters: find the item, let a native edit answer through the given
    // method, or turn the text from get into a BSTR. get receives null for the client itself and
    // returns nullopt for a property that the element lacks.
    template <class Get, class Native = std::nullptr_t>
    HRESULT Text(VARIANT child, BSTR* out, Get get, Native native = nullptr) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            if (id < 0) return E_INVALIDARG;
            const AccessibleItem* item = id == 0 ? nullptr : &items[id - 1];
            // Decided at compile time, because a call through a null pointer constant would not
            // compile.
            if constexpr (!std::is_same_v<Native, std::nullptr_t>) {
                if (item && item->native) {
                    return Forward(*item, [&](IAccessible* edit) {
                        // An edit is an object of its own, so its id here, say 3, becomes
                        // CHILDID_SELF there.
                        return (edit->*native)(ChildVariant(CHILDID_SELF), out);
                    });
                }
            }
            const std::optional<std::u16string> text = get(item);
            return text ? ToBstr(*text, out) : DISP_E_MEMBERNOTFOUND;
        });
    }

    // The same path for roles and states. The native method is required here, so an edit answers
    // with what the system's object says and not with the item's role and state.
    template <class Get>
    HRESULT Number(VARIANT child, VARIANT* out, Get get,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*native)(VARIANT, VARIANT*)) {
        if (!out) return E_POINTER;
        VariantInit(out);
        return Guarded([&]() -> HRESULT {
            const auto items = Items();
            const long id = IdOf(child, items.size());
            if (id < 0) return E_INVALIDARG;
            const AccessibleItem* item = id == 0 ? nullptr : &items[id - 1];
            if (item && item->native) {
                return Forward(*item, [&](IAccessible* edit) {
                    return (edit->*native)(ChildVariant(CHILDID_SELF), out);
                });
            }
            *out = ChildVariant(get(item));
            return S_OK;
        });
    }

    // For properties that no element has. The pointer is cleared so that the caller finds no stray
    // string to free.
    static HRESULT None(BSTR* out) {
        if (out) *out = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }

    AccessibleBridge* m_bridge;  // null once the window is gone
    HWND m_window;
    DWORD m_thread;
    // One wrapper for each edit asked about so far, so that a reader gets the same object again.
    // The references are held until Disconnect.
    std::vector<std::pair<CControl*, ComPtr<CAccessibleEdit>>> m_edits;
};

HRESULT CAccessibleEdit::get_accParent(IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The client answers for itself, with a reference added for the caller.
    return m_parent ? m_parent->Parent(out) : CO_E_OBJNOTCONNECTED;
}

HRESULT CAccessibleEdit::get_accName(VARIANT child, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_parent || !m_inner) return CO_E_OBJNOTCONNECTED;
    // Another id than self can just mean a part of the native edit, which the system's object has
    // to answer for.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return m_inner.get()->get_accName(child, out);
    return m_parent->EditName(m_control, out);
}

HRESULT CAccessibleEdit::get_accValue(VARIANT child, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_parent || !m_inner) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return m_inner.get()->get_accValue(child, out);
    return m_parent->EditValue(m_control, out);
}

// Finds the wrapper made earlier for this control or makes one around the standard client object
// of its native window. When that fails the result is empty and nothing is stored, so a later call
// tries again.
ComPtr<IAccessible> CAccessibleClient::EditObject(const AccessibleItem& item) {
    CAccessibleEdit* found = nullptr;
    for (const auto& [control, object] : m_edits) {
        if (control == item.control) found = object.get();
    }
    if (!found) {
        auto createStd = OleaccFunctions().createStdObject;
        ComPtr<IAccessible> inner;
        if (!createStd ||
            FAILED(createStd(item.native, static_cast<LONG>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(inner.put())))) {
            return {};
        }
        m_edits.emplace_back(item.control,
                             CAccessibleEdit::Create(*this, item.control, std::move(inner)));
        found = m_edits.back().second.get();
    }
    // The returned pointer takes over a reference without adding one, so it is added here; the one
    // in m_edits stays.
    found->AddRef();
    return ComPtr<IAccessible>(found);
}

void CAccessibleClient::Disconnect() {
    // Cleared first, so calls that arrive during the rest of the shutdown are refused in Guarded.
    m_bridge = nullptr;
    for (auto& [control, edit] : m_edits) {
        edit.get()->Disconnect();
        // Cuts the connections held by other processes, so their references no longer keep the
        // wrapper alive. Its own reference goes with the clear below.
        CoDisconnectObject(edit.get(), 0);
    }
    m_edits.clear();
}

// The one source of child ids: position plus one is the id in calls as well as in events, so both
// must use this order. A host without a root gives an empty list.
std::vector<AccessibleItem> AccessibleItems(const CControlHost& host) {
    std::vector<AccessibleItem> items;
    if (host.Root()) Collect(host, host.Root(), items);
    return items;
}

AccessibleBridge::AccessibleBridge(CControlHost& host) : m_host(host) {}

AccessibleBridge::~AccessibleBridge() {
    Disconnect();
}

// True means that the message is dealt with and result is set; false leaves it to the window's
// usual handling.
bool AccessibleBridge::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == ActionMessage()) {
        RunAction(wParam);
        result = 0;
        return true;
    }
    if (message != WM_GETOBJECT) return false;
    // A 64-bit lParam may arrive sign-extended or not. Cut to 32 bits, 0xFFFFFFFC and
    // 0xFFFFFFFFFFFFFFFC both become -4, which is OBJID_CLIENT.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || m_gone || !m_host.Window())
        return false;
    auto lresultFromObject = OleaccFunctions().lresultFromObject;
    if (!lresultFromObject) return false;
    // Made on the first request and then kept, so later requests get the same object. release
    // passes its first reference on to the pointer of the interface type.
    if (!m_client) m_client = ComPtr<IAccessible>(CAccessibleClient::Create(*this).release());
    const LRESULT answer = lresultFromObject(__uuidof(IAccessible), wParam, m_client.get());
    if (answer < 0) return false;  // no apartment: the system's own object answers
    result = answer;
    // On the first request this just records the present items, against which later changes are
    // measured.
    Update();
    return true;
}

// The message carries a token instead of the pointer, since the control may be gone when it
// arrives. The entry is stored before posting, so the message cannot find it missing, and is taken
// back when posting fails.
void AccessibleBridge::PostAction(CControl* control) {
    const WPARAM token = m_nextToken++;
    m_pending.emplace_back(token, control);
    if (!PostMessageW(m_host.Window(), ActionMessage(), token, 0)) m_pending.pop_back();
}

void AccessibleBridge::RunAction(WPARAM token) {
    // Only what this window posted counts; the control must still be there and usable.
    const auto at = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const auto& entry) { return entry.first == token; });
    if (at == m_pending.end()) return;
    CControl* control = at->second;
    // Removed before the action runs, so a token works once. The click may also open a modal box
    // whose messages change the list, after which the iterator could not be used.
    m_pending.erase(at);
    if (m_gone) return;
    for (const AccessibleItem& item : AccessibleItems(m_host)) {
        if (item.control != control) continue;
        if (item.state & STATE_SYSTEM_UNAVAILABLE) return;
        if (auto* combo = dynamic_cast<CCombo*>(control)) {
            // A combo is told of a click in the middle of its drop button: edges at 100 and 120
            // give x = 110.
            const Rect r = combo->DropButtonRect();
            m_host.SendNotify(combo, u"dropdown", {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        } else if (auto* button = dynamic_cast<CButton*>(control)) {
            button->Press();
        }
        return;
    }
}

// Tells readers of a click or an opened drop button, whether it came from the mouse, the keyboard
// or RunAction. The event carries the sender's id, so the third item is reported as 3; a sender
// that is not in the list raises no event.
void AccessibleBridge::Notify(Notification& n) {
    if (m_gone || !m_host.Window() || (n.type != u"click" && n.type != u"dropdown")) return;
    const auto items = AccessibleItems(m_host);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].control == n.sender) {
            NotifyWinEvent(EVENT_OBJECT_INVOKED, m_host.Window(), OBJID_CLIENT,
                           static_cast<LONG>(i + 1));
            return;
        }
    }
}

// Compares the present items with the last snapshot and raises events for the differences. The
// first call stores a snapshot without events, and a call with the same change count and focus
// returns before the list is built.
void AccessibleBridge::Update() {
    HWND window = m_host.Window();
    if (m_gone || !window || !m_host.Root()) return;
    // Read before the list is built and the events go out, so a change made meanwhile still
    // differs at the next call.
    const unsigned change = m_host.ChangeCount();
    CControl* focus = m_host.Focus();
    if (m_started && change == m_seenChange && focus == m_seenFocus) return;
    const auto items = AccessibleItems(m_host);
    // The focused bit is masked out of the stored state, because a move of the focus has an event
    // of its own below.
    std::vector<Seen> seen;
    seen.reserve(items.size());
    for (const AccessibleItem& item : items)
        seen.push_back({item.control, item.name, item.state & ~STATE_SYSTEM_FOCUSED, item.value});
    if (m_started) {
        const bool reordered =
            seen.size() != m_seen.size() ||
            !std::equal(seen.begin(), seen.end(), m_seen.begin(),
                        [](const Seen& a, const Seen& b) { return a.control == b.control; });
        // Once controls are added, removed or moved, the old ids no longer match the new ones. One
        // event for the whole client then replaces the comparison item by item.
        if (reordered) {
            NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
        } else {
            for (size_t i = 0; i < seen.size(); ++i) {
                const LONG id = static_cast<LONG>(i + 1);
                if (seen[i].name != m_seen[i].name)
                    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, id);
                if (seen[i].state != m_seen[i].state)
                    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, id);
                if (seen[i].value != m_seen[i].value)
                    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, id);
            }
        }
        // A native edit reports its own focus.
        if (focus != m_seenFocus && GetFocus() == window) {
            for (size_t i = 0; i < items.size(); ++i) {
                // Without a focused control focus is null, which matches no item, so no event is
                // raised.
                if (items[i].control == focus && !items[i].native)
                    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT,
                                   static_cast<LONG>(i + 1));
            }
        }
    }
    m_seen = std::move(seen);
    m_seenChange = change;
    m_seenFocus = focus;
    m_started = true;
}

// May be called more than once, as the destructor calls it too; the flag makes later calls return
// at once. The client lets go of its edits first, then the outside connections are cut, then the
// bridge's own reference is dropped. An object that a reader in this process still holds lives on,
// but no longer reaches the bridge.
void AccessibleBridge::Disconnect() {
    if (m_gone) return;
    m_gone = true;
    m_pending.clear();
    if (!m_client) return;
    // The cast holds because HandleMessage stores nothing but a CAccessibleClient in m_client.
    static_cast<CAccessibleClient*>(m_client.get())->Disconnect();
    CoDisconnectObject(m_client.get(), 0);
    m_client.reset();
}

}  // namespace zandor::ui
