/*
 * Runs a skinned window from its creation to its last message. On WM_CREATE the skin is opened,
 * its layout read, translated, checked, scaled and built into controls, and the result handed to
 * m_host. Later messages pass through accessibility, this class's handlers, HandleCustomMessage,
 * the host and finally CWindowWnd, stopping at the first that handles them. The unscaled window
 * and fonts are kept so that a density change can start again from them.
 */
#include "ui/WindowImplBase.h"

#include "frame/DebugOut.h"
#include "frame/Language.h"
#include "frame/Text.h"
#include "ui/Dpi.h"
#include "ui/ImageEntries.h"
#include "ui/LayoutScale.h"
#include "ui/LayoutTexts.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutReader.h"
#include "ui/LoadFailure.h"

namespace zandor::ui {
namespace {

// Maps notification names to member functions; Notify looks up its handler here.
const NotifyRoute<WindowImplBase> kRoutes[] = {
    {u"click", &WindowImplBase::OnClick},
};

}  // namespace

// The derived part is already gone here, so messages sent by DestroyWindow reach this class's
// versions of the virtual functions, not a derived class's overrides.
WindowImplBase::~WindowImplBase() {
    // The window must go while the object is whole: its last messages reach the host.
    if (GetHWND() && IsWindow(GetHWND())) DestroyWindow(GetHWND());
}

void WindowImplBase::Notify(Notification& n) {
    Route(*this, kRoutes, n);
}

LRESULT WindowImplBase::FilterMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        Close(1);
        handled = true;
    }
    return 0;
}

LRESULT WindowImplBase::OnCloseRequest(UINT, WPARAM, LPARAM, bool& handled) {
    // The owner of a modal run comes back before this window goes, so it gets the activation.
    if (ModalOwner()) EnableWindow(ModalOwner(), TRUE);
    // Unhandled, the message goes on through HandleCustomMessage and the host to CWindowWnd.
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

std::optional<ByteView> WindowImplBase::SkinBytes() const {
    return SkinResourceBytes(ToolkitModule(), GetResourceId());
}

void WindowImplBase::OnSkinFailure(const std::string& why) {
    ReportLoadFailure(why);
}

int WindowImplBase::GetDpi() const {
    return WindowDpi(GetHWND());
}

// Each failure fills `why` and returns before m_host.Attach, so the host never receives a
// half-built skin. Notes about ignored, unknown or refused items are only logged and do not stop
// the build.
bool WindowImplBase::BuildSkin(std::string& why) {
    if (GetResourceKind() != ResourceKind::ZipResource) {
        why = "resource kind " + std::to_string(static_cast<int>(GetResourceKind())) +
              " is not supported";
        return false;
    }
    const auto bytes = SkinBytes();
    if (!bytes) {
        why = "no resource ZIPRES " + std::to_string(GetResourceId());
        return false;
    }
    auto skin = CSkinPackage::Open(*bytes, &why);
    if (!skin) return false;
    const LanguageTable& language = UiLanguage();
    if (!IsDefaultLanguage(language)) {
        // Without art of its own the language shows the skin's images.
        std::string artError;
        const auto art = LanguageArtBytes(ToolkitModule(), language.langId);
        if (art && !skin->UseLanguageArt(*art, &artError)) {
            DebugLine(FromUtf8("skin art " + ToUtf8(language.tag) + ": " + artError));
        }
    }
    // Folder and file are joined as they are, so GetSkinFolder must include its own trailing
    // separator.
    const std::string file = ToUtf8(GetSkinFolder() + GetSkinFile());
    const auto xml = skin->ReadText(file, &why);
    if (!xml) return false;
    LayoutResult read = ReadLayout(*xml);
    if (!read.layout) {
        why = file + ": " + read.error.Describe();
        return false;
    }
    for (const std::string& note : read.ignored) DebugLine(FromUtf8(file + ": " + note));
    std::vector<std::string> unknownTexts;
    ApplyLayoutTexts(read.layout->root, language, unknownTexts);
    for (const std::string& note : unknownTexts) DebugLine(FromUtf8(file + ": " + note));
    // The check is given the skin's own zip, not the language art, so art cannot stand in for an
    // image the skin lacks.
    if (auto missing = FindMissingImage(read.layout->root, skin->Zip())) {
        why = file + ": " + missing->Describe();
        return false;
    }
    // Copied before ScaleLayout changes the layout in place; OnDpiChanged relies on these being
    // unscaled.
    m_designWindow = read.layout->window;
    m_designFonts = read.layout->fonts;
    const int dpi = GetDpi();
    ScaleLayout(*read.layout, dpi);
    std::vector<std::string> refused;
    auto root = BuildControls(read.layout->root, this, refused);
    for (const std::string& note : refused) DebugLine(FromUtf8(file + ": " + note));
    if (!root) {
        why = file + ": the controls could not be built";
        return false;
    }
    // Read after scaling, so the window is centred at its size for the current density.
    const Size size = read.layout->window.size;
    CenterWindow(size.cx, size.cy);
    // Skin and controls are moved into the host here; neither local may be used afterwards.
    m_host.Attach(GetHWND(), std::move(skin), read.layout->window,
                  std::make_unique<CFontTable>(read.layout->fonts), std::move(root), dpi);
    m_host.AddNotifier(&m_access);  // first: a reader hears of a click before it acts
    m_host.AddNotifier(this);
    m_host.AddMessageFilter(this);
    return true;
}

void WindowImplBase::OnDpiChanged(int dpi, const RECT& suggested) {
    // Starts from the unscaled copies, so rounding does not build up over repeated changes. The
    // host gets the new density before SetWindowPos, which sends size messages while it runs.
    Layout design{m_designWindow, m_designFonts, {}};
    ScaleLayout(design, dpi);
    m_host.ChangeDpi(dpi, design.window, std::make_unique<CFontTable>(design.fonts));
    SetWindowPos(GetHWND(), nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT WindowImplBase::OnCreate() {
    std::string why;
    if (!BuildSkin(why)) {
        OnSkinFailure(why);
        // Returning -1 from WM_CREATE makes window creation fail, and OnBuilt is not called.
        return -1;
    }
    OnBuilt();
    return 0;
}

// Only the first call prepares the frame; later ones return at once.
void WindowImplBase::PrepareToShow() {
    if (m_shown) return;
    m_shown = true;
    m_host.PrepareFrame();
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (m_access.HandleMessage(message, wParam, lParam, result)) return result;
    // The bridge must let go before Dispatch, which detaches the host it was built on.
    if (message == WM_NCDESTROY) m_access.Disconnect();
    result = Dispatch(message, wParam, lParam);
    // Runs after the message has taken effect, so the bridge sees the resulting state. Messages it
    // answered itself skip this.
    m_access.Update();
    return result;
}

// WM_CREATE and WM_DPICHANGED are marked handled here, so HandleCustomMessage never sees them.
// WM_NCDESTROY detaches the host but still travels on to CWindowWnd unless something handles it
// first.
LRESULT WindowImplBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT result = 0;
    switch (message) {
        case WM_CREATE:
            result = OnCreate();
            handled = true;
            break;
        case WM_CLOSE: result = OnCloseRequest(message, wParam, lParam, handled); break;
        case WM_DESTROY: result = OnDestroy(message, wParam, lParam, handled); break;
        case WM_NCDESTROY: m_host.Detach(); break;
        case WM_DPICHANGED:
            if (lParam) OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            handled = true;
            break;
        default: break;
    }
    if (handled) return result;
    result = HandleCustomMessage(message, wParam, lParam, handled);
    if (handled) return result;
    if (m_host.HandleMessage(message, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

}  // namespace zandor::ui
