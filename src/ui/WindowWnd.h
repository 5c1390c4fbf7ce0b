// A top-level window owned by an object: create, place, icon, show, modal run, close code.
#pragma once

#include <windows.h>

#include "ui/Gdi.h"

namespace zandor::ui {

class CWindowWnd {
public:
    CWindowWnd() = default;
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }

    // Creates the window centred over `owner` (else over the work area); the caption style
    // is dropped. WS_VISIBLE shows it once it is complete.
    HWND Create(HWND owner, const wchar_t* title, DWORD style, DWORD exStyle = 0);
    // Over the owner when it is visible, else over the monitor's work area, kept inside it.
    void CenterWindow();
    // Sized and centred at that size in one move.
    void CenterWindow(int width, int height);
    // Big and small icon from an icon group of the plug-in module.
    void SetIcon(UINT resourceId);
    void ShowWindow(bool show = true, bool activate = true);
    // Disables the owner and runs until the window is gone: the code of its close request
    // (0 if none). A quit message ends it too: the answer is 0 and the quit is posted
    // again, so that the owner's loop ends as well. The owner is enabled and focused after.
    UINT ShowModal();
    // Asks the window to close, with the code that ShowModal answers.
    void Close(UINT code = 0);
    void Minimize();

protected:
    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // After the window is gone; the object itself still lives.
    virtual void OnFinalMessage(HWND) {}
    // Right before the window first shows: the skinned windows paint their first frame.
    virtual void PrepareToShow() {}
    // The owner a modal run disabled, to be enabled before the window goes away.
    HWND ModalOwner() const { return m_modalOwner; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass(HINSTANCE instance) const;
    void PlaceCentred(const RECT& now, int width, int height);

    HWND m_hWnd = nullptr;
    HWND m_modalOwner = nullptr;
    UINT m_closeCode = 0;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
};

// The plug-in's module, or the program's own when the toolkit is linked into it (tests).
HINSTANCE ToolkitModule();

}  // namespace zandor::ui
