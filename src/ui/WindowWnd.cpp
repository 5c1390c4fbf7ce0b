#include "ui/WindowWnd.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <map>

#include "frame/Lock.h"
#include "frame/PluginState.h"
#include "frame/Unload.h"
#include "ui/MessageLoop.h"
#include "ui/WindowTask.h"

namespace zandor::ui {

HINSTANCE ToolkitModule() {
    HINSTANCE module = zandor::State().module;
    return module ? module : GetModuleHandleW(nullptr);
}

namespace {

// The tasks this process sent and that have not run yet, each with the token of its send.
struct PendingTasks {
    SrwLock lock;
    std::map<IWindowTask*, WPARAM> tokens;
    WPARAM next = 1;
};

PendingTasks& Pending() {
    static PendingTasks pending;
    return pending;
}

}  // namespace

namespace detail {

PendingTask::PendingTask(IWindowTask& task) : m_task(task) {
    PendingTasks& pending = Pending();
    const LockScope hold(pending.lock);
    // Never 0: a parameter of 0 is what a caller sending garbage would try first.
    m_token = pending.next++ * 2654435761u | 1;
    pending.tokens[&m_task] = m_token;
}

PendingTask::~PendingTask() {
    PendingTasks& pending = Pending();
    const LockScope hold(pending.lock);
    pending.tokens.erase(&m_task);
}

LRESULT PendingTask::SendTo(HWND window) const {
    return SendMessageW(window, WindowTaskMessage(), m_token, reinterpret_cast<LPARAM>(&m_task));
}

}  // namespace detail

bool RunPendingTask(WPARAM token, LPARAM task) {
    IWindowTask* found = nullptr;
    {
        PendingTasks& pending = Pending();
        const LockScope hold(pending.lock);
        // Only looked up: the parameter is used as a task once it is known to be one.
        const auto it = pending.tokens.find(reinterpret_cast<IWindowTask*>(task));
        if (it != pending.tokens.end() && it->second == token) {
            found = it->first;
            pending.tokens.erase(it);  // runs once
        }
    }
    if (!found) return false;
    found->Run();
    return true;
}

UINT WindowTaskMessage() {
    static const UINT message = RegisterWindowMessageW(L"ZandorUiWindowTask");
    return message;
}

namespace {

// Window classes live until the host's last notification: a class cannot go while one of its
// windows exists (so not from WM_NCDESTROY), and must not outlive the module its procedure
// is in. A fixed table: a few classes, no allocation at unload.
constexpr int MAX_CLASSES = 8;
std::atomic<const wchar_t*> g_classes[MAX_CLASSES];

void UnregisterWindowClasses() noexcept {
    for (auto& slot : g_classes) {
        if (const wchar_t* name = slot.exchange(nullptr)) UnregisterClassW(name, ToolkitModule());
    }
}

// `name` is a class's own constant, alive as long as the module.
void RememberClass(const wchar_t* name) {
    for (auto& slot : g_classes) {
        const wchar_t* expected = nullptr;
        if (slot.compare_exchange_strong(expected, name) || wcscmp(expected, name) == 0) break;
    }
    OnPluginUnload(&UnregisterWindowClasses);
}

}  // namespace

CWindowWnd::~CWindowWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

bool CWindowWnd::RegisterWindowClass(HINSTANCE instance) const {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, GetWindowClassName(), &wc)) return true;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CWindowWnd::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    RememberClass(GetWindowClassName());
    return true;
}

HWND CWindowWnd::Create(HWND owner, const wchar_t* title, DWORD style, DWORD exStyle) {
    HINSTANCE instance = ToolkitModule();
    if (m_hWnd || !RegisterWindowClass(instance)) return nullptr;
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~(WS_CAPTION | WS_VISIBLE);
    CreateWindowExW(exStyle, GetWindowClassName(), title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, this);
    if (m_hWnd) {
        CenterWindow();
        if (visible) ShowWindow(true, true);
    }
    return m_hWnd;
}

void CWindowWnd::CenterWindow() {
    RECT window{};
    if (!m_hWnd || !GetWindowRect(m_hWnd, &window)) return;
    PlaceCentred(window, window.right - window.left, window.bottom - window.top);
}

void CWindowWnd::CenterWindow(int width, int height) {
    RECT window{};
    if (!m_hWnd || !GetWindowRect(m_hWnd, &window)) return;
    PlaceCentred(window, width, height);
}

void CWindowWnd::PlaceCentred(const RECT& now, int w, int h) {
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    const bool overOwner = owner && IsWindowVisible(owner) && !IsIconic(owner);
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(overOwner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST),
                    &monitor);
    const RECT work = monitor.rcWork;
    RECT around = work;
    if (overOwner) GetWindowRect(owner, &around);
    int x = around.left + (around.right - around.left - w) / 2;
    int y = around.top + (around.bottom - around.top - h) / 2;
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    // Each move costs Wine a round with the X server, even one to the same place.
    const bool sameSize = w == now.right - now.left && h == now.bottom - now.top;
    if (sameSize && x == now.left && y == now.top) return;
    SetWindowPos(m_hWnd, nullptr, x, y, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE | (sameSize ? SWP_NOSIZE : 0));
}

void CWindowWnd::SetIcon(UINT resourceId) {
    if (!m_hWnd) return;
    auto load = [&](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageW(ToolkitModule(), MAKEINTRESOURCEW(resourceId),
                                             IMAGE_ICON, GetSystemMetrics(metricX),
                                             GetSystemMetrics(metricY), LR_DEFAULTCOLOR));
    };
    UniqueIcon big(load(SM_CXICON, SM_CYICON));
    UniqueIcon small(load(SM_CXSMICON, SM_CYSMICON));
    if (big) SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    if (small) SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    // The window keeps using the icons; the old ones may go only now.
    if (big) m_bigIcon = std::move(big);
    if (small) m_smallIcon = std::move(small);
}

void CWindowWnd::ShowWindow(bool show, bool activate) {
    if (!m_hWnd) return;
    if (show) PrepareToShow();
    ::ShowWindow(m_hWnd, show ? (activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
    if (!m_hWnd) return 0;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    m_closeCode = 0;
    ShowWindow(true, true);
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        m_modalOwner = owner;
    }
    const LoopResult loop = RunMessageLoop([this] { return m_hWnd == nullptr; });
    UINT answer = m_closeCode;
    if (m_modalOwner) EnableWindow(m_modalOwner, TRUE);
    m_modalOwner = nullptr;
    if (loop.end != LoopEnd::Stopped) {
        answer = 0;
        if (m_hWnd) DestroyWindow(m_hWnd);
    }
    if (owner) ::SetFocus(owner);
    if (loop.end == LoopEnd::Quit) PostQuitMessage(loop.code);
    return answer;
}

void CWindowWnd::Close(UINT code) {
    if (m_hWnd) PostMessageW(m_hWnd, WM_CLOSE, code, 0);
}

void CWindowWnd::Minimize() {
    if (m_hWnd) SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    // Only the creation's own WM_NCCREATE carries this object; one sent later, or from
    // another thread or process, is left to the default.
    if (message == WM_NCCREATE && !InSendMessage() && !GetWindowLongPtrW(window, GWLP_USERDATA)) {
        self = static_cast<CWindowWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hWnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WindowTaskMessage()) {
        if (RunPendingTask(wParam, lParam)) return 1;
        return self->HandleMessage(message, wParam, lParam);
    }
    if (message == WM_CLOSE) self->m_closeCode = static_cast<UINT>(wParam);
    if (message == WM_NCDESTROY) {
        const LRESULT result = self->HandleMessage(message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        // A modal loop waiting in GetMessage must look at its stop condition.
        PostMessageW(nullptr, WM_NULL, 0, 0);
        self->OnFinalMessage(window);
        return result;
    }
    return self->HandleMessage(message, wParam, lParam);
}

}  // namespace zandor::ui
