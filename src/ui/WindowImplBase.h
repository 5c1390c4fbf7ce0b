// The base of every skinned window: window, notification pump, filter and builder callback.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/Accessible.h"
#include "ui/ControlHost.h"
#include "ui/DialogBuilderCallback.h"
#include "ui/NotifyPump.h"
#include "ui/SkinPackage.h"
#include "ui/WindowTask.h"
#include "ui/WindowWnd.h"

namespace zandor::ui {

// Where a window's skin comes from; only a zip archive held as a resource is used.
enum class ResourceKind { File = 1, Zip = 2, Resource = 3, ZipResource = 4 };

constexpr int kSkinResourceId = 105;
constexpr UINT kWindowIconId = 104;

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override;

    // The operations a window class may override, in this order: the window class name
    // (GetWindowClassName, above), the destructor, and these.
    virtual void OnBuilt() {}  // after the layout is built, before the window shows
    virtual void OnClick(Notification&) {}
    virtual std::u16string GetSkinFolder() const { return {}; }
    virtual std::u16string GetSkinFile() const = 0;
    virtual ResourceKind GetResourceKind() const { return ResourceKind::ZipResource; }
    virtual int GetResourceId() const { return kSkinResourceId; }
    // WM_CLOSE; unhandled, the window is destroyed.
    virtual LRESULT OnCloseRequest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Timers and the window's own messages, before the toolkit's handling.
    virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // The message filter; by default Escape asks to close with code 1, Enter passes on.
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The notification map: "click" goes to OnClick.
    void Notify(Notification& n) override;
    CControl* CreateControl(std::u16string_view) override { return nullptr; }

    // Services for window classes.
    CControl* FindControl(std::u16string_view name) const { return m_host.FindControl(name); }
    template <class T>
    T* FindControl(std::u16string_view name) const {
        return m_host.FindControl<T>(name);
    }
    CControlHost& Host() { return m_host; }
    // Records a page size; the window keeps the size of its layout.
    void SetPageSize(int cx, int cy) { m_host.SetPageSize({cx, cy}); }
    // For other threads: runs `fn` on the window's thread (see RunOnWindowThread).
    template <class Fn>
    auto RunOnWindowThread(Fn fn) {
        return ::zandor::ui::RunOnWindowThread(GetHWND(), std::move(fn));
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PrepareToShow() override;
    // The package's bytes; by default resource "ZIPRES" GetResourceId() of the plug-in.
    virtual std::optional<ByteView> SkinBytes() const;
    // The skin cannot be used: by default the error box and the end of the process.
    virtual void OnSkinFailure(const std::string& why);
    // The density the window is built for: the monitor's when the process is DPI-aware.
    virtual int GetDpi() const;
    // WM_DPICHANGED: the layout at the new density, in the rectangle the system suggests.
    virtual void OnDpiChanged(int dpi, const RECT& suggested);

private:
    LRESULT OnCreate();
    bool BuildSkin(std::string& why);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    CControlHost m_host;
    // The layout's window and fonts at 96 DPI, to scale again when the density changes.
    WindowDesc m_designWindow;
    std::vector<FontDesc> m_designFonts;
    AccessibleBridge m_access{m_host};
    bool m_shown = false;
};

}  // namespace zandor::ui
