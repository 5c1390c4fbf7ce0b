// Create to first painted frame of the install layout (median of 20), and idle repaints after.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/MessageLoop.h"
#include "ui/WindowImplBase.h"

namespace {

using zandor::ui::WindowImplBase;

class InstallLayoutWindow : public WindowImplBase {
public:
    const wchar_t* GetWindowClassName() const override { return L"ZandorUiBench"; }
    std::u16string GetSkinFile() const override { return u"InputSettingInst.xml"; }
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(f.QuadPart);
}

void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (zandor::ui::PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

}  // namespace

int main() {
    constexpr int kRuns = 20;
    std::vector<double> firstFrame, created;
    unsigned idlePaints = 0;
    for (int i = 0; i < kRuns; ++i) {
        InstallLayoutWindow window;
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        if (!window.Create(nullptr, L"bench", 0x86C80000)) {
            std::printf("the install layout could not be built\n");
            return 1;
        }
        QueryPerformanceCounter(&t1);
        window.ShowWindow(true, true);
        UpdateWindow(window.GetHWND());  // the first WM_PAINT, sent synchronously
        QueryPerformanceCounter(&t2);
        if (window.Host().PaintCount() == 0) {
            std::printf("no frame was painted\n");
            return 1;
        }
        created.push_back(Milliseconds(t0, t1));
        firstFrame.push_back(Milliseconds(t0, t2));
        if (i == kRuns - 1) {
            const unsigned before = window.Host().PaintCount();
            Pump(500);
            idlePaints = window.Host().PaintCount() - before;
        }
        DestroyWindow(window.GetHWND());
        Pump(20);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::sort(firstFrame.begin(), firstFrame.end());
    std::printf(
        "install layout, %d runs: Create -> first painted frame median %.2f ms (min %.2f, max "
        "%.2f); "
        "Create alone median %.2f ms; frames painted in 500 ms idle after: %u\n",
        kRuns, median(firstFrame), firstFrame.front(), firstFrame.back(), median(created),
        idlePaints);
    return 0;
}
