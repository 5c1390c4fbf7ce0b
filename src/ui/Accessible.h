// A window's face to screen readers (MSAA): one object for the client area whose simple
// children are the visible controls in layout order; native edits keep their own object,
// renamed after their painted label.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "frame/Unique.h"
#include "ui/Geometry.h"
#include "ui/Notification.h"

namespace zandor::ui {

class CControl;
class CControlHost;
class CAccessibleClient;

// One child as a reader sees it.
struct AccessibleItem {
    CControl* control = nullptr;
    long role = 0;
    std::u16string name;
    long state = 0;
    std::u16string value;
    Rect rect;              // window coordinates
    HWND native = nullptr;  // an edit: its own window answers for it
};

// The visible controls of `host` in layout order (ids 1..n).
std::vector<AccessibleItem> AccessibleItems(const CControlHost& host);

// Answers WM_GETOBJECT, runs the default actions posted to the window, raises the events for
// what changed, and cuts readers off when the window goes. Window's thread only.
class AccessibleBridge : public INotifyUI {
public:
    explicit AccessibleBridge(CControlHost& host);
    ~AccessibleBridge();
    AccessibleBridge(const AccessibleBridge&) = delete;
    AccessibleBridge& operator=(const AccessibleBridge&) = delete;

    // WM_GETOBJECT for the client and the posted actions; false leaves the message alone.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // After each message: the events for what it changed.
    void Update();
    // "click" and "dropdown": the control was invoked.
    void Notify(Notification& n) override;
    // The window is going: every object handed out answers "not connected" from now on.
    void Disconnect();

    CControlHost& Host() const { return m_host; }
    // Clicks `control` once the message that asks for it is taken from the queue.
    void PostAction(CControl* control);

private:
    void RunAction(WPARAM token);

    struct Seen {
        CControl* control;
        std::u16string name;
        long state;
        std::u16string value;
    };

    CControlHost& m_host;
    ComPtr<IAccessible> m_client;  // a CAccessibleClient
    bool m_gone = false;
    bool m_started = false;
    std::vector<Seen> m_seen;
    unsigned m_seenChange = 0;
    CControl* m_seenFocus = nullptr;
    std::vector<std::pair<WPARAM, CControl*>> m_pending;
    WPARAM m_nextToken = 1;
};

}  // namespace zandor::ui
