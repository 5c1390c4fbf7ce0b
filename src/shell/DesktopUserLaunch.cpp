#include "shell/DesktopUserLaunch.h"

#include <windows.h>

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "frame/DebugOut.h"
#include "frame/Unique.h"
#include "frame/Wide.h"

namespace zandor {
namespace {

template <class T>
void ReleaseCom(T* object) {
    object->Release();
}

template <class T>
using ComPtr = Unique<T*, ReleaseCom<T>>;

class ComScope {
public:
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // Usable either way: RPC_E_CHANGED_MODE means COM was set up already, in the other model.
    bool Ready() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

struct Bstr {
    explicit Bstr(const std::u16string& text) : value(SysAllocString(AsWide(text))) {}
    ~Bstr() { SysFreeString(value); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR value;
};

VARIANT TextVariant(BSTR text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

bool IsElevated(HANDLE process) {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return false;
    Unique<HANDLE, CloseHandle> token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

bool IsProcessElevated() {
    return IsElevated(GetCurrentProcess());
}

// Worth asking only when the desktop window belongs to another process that is not elevated:
// a shell running in this process, or elevated itself (under Wine every process is), would
// start the program elevated all the same. Empty when it is worth asking, else why not.
std::u16string WhyNotAskShell(HWND window) {
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId) || processId == 0)
        return u"no desktop window";
    if (processId == GetCurrentProcessId()) return u"the desktop shell runs in this process";
    Unique<HANDLE, CloseHandle> shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    HANDLE raw = nullptr;
    if (!shell || !OpenProcessToken(shell.get(), TOKEN_QUERY, &raw)) return u"the desktop shell's token is unknown";
    CloseHandle(raw);
    return IsElevated(shell.get()) ? u"the desktop shell runs elevated" : u"";
}

// The desktop's folder view belongs to the shell of the logged-on user, unelevated: what its
// ShellExecute starts runs as that user.
bool StartThroughDesktopShell(const LaunchRequest& request) {
    // Asked before any COM call, so that where the shell cannot help the start is today's.
    if (const std::u16string why = WhyNotAskShell(GetShellWindow()); !why.empty()) {
        DebugLine(why + u": started the usual way");
        return false;
    }
    ComScope com;
    if (!com.Ready()) return false;
    ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                reinterpret_cast<void**>(windows.put()))) ||
        !windows) {
        return false;
    }
    VARIANT location, root;
    VariantInit(&location);
    VariantInit(&root);
    long desktopWindow = 0;
    ComPtr<IDispatch> desktop;
    if (windows.get()->FindWindowSW(&location, &root, SWC_DESKTOP, &desktopWindow,
                                    SWFO_NEEDDISPATCH, desktop.put()) != S_OK ||
        !desktop) {
        return false;
    }
    const std::u16string why = WhyNotAskShell(reinterpret_cast<HWND>(static_cast<LONG_PTR>(desktopWindow)));
    if (!why.empty()) {
        DebugLine(why + u": started the usual way");
        return false;
    }
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    if (FAILED(desktop.get()->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(services.put()))) ||
        FAILED(services.get()->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                            reinterpret_cast<void**>(browser.put()))) ||
        FAILED(browser.get()->QueryActiveShellView(view.put())) || !view ||
        FAILED(view.get()->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch,
                                         reinterpret_cast<void**>(background.put()))) ||
        FAILED(background.get()->QueryInterface(IID_IShellFolderViewDual,
                                                reinterpret_cast<void**>(folderView.put()))) ||
        FAILED(folderView.get()->get_Application(application.put())) || !application ||
        FAILED(application.get()->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(shell.put())))) {
        return false;
    }
    Bstr file(request.file), noArguments(u""), directory(request.directory), verb(u"open");
    VARIANT show;
    VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell.get()->ShellExecute(file.value, TextVariant(noArguments.value),
                                               TextVariant(directory.value), TextVariant(verb.value),
                                               show));
}

}  // namespace

LaunchRoute LaunchForUser(const LaunchRequest& request, const LaunchSystem& system,
                          const std::function<bool()>& startDirectly) {
    if (system.isElevated() && system.startAsDesktopUser(request)) {
        DebugLine(u"started as the desktop's user: " + request.file);
        return LaunchRoute::kDesktopShell;
    }
    if (startDirectly()) {
        DebugLine(u"started directly: " + request.file);
        return LaunchRoute::kDirect;
    }
    return LaunchRoute::kNone;
}

LaunchSystem RealLaunchSystem() {
    // Lambdas, not function pointers: a std::function made from a pointer links the pointer and
    // function type_info classes for its target_type(), about 2 KB of the DLL.
    return {[] { return IsProcessElevated(); },
            [](const LaunchRequest& request) { return StartThroughDesktopShell(request); }};
}

}  // namespace zandor
