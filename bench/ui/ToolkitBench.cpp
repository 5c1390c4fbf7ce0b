// Each layout of the embedded skin package: Create (package read, layout parsed, controls and
// images built) and Create to the first painted frame, median of 20; frames painted while idle.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ui/MessageLoop.h"
#include "ui/WindowImplBase.h"

namespace {

using zandor::ui::WindowImplBase;

// Gives the toolkit window a skin file picked at run time, so one class serves every layout.
// GetSkinFile hands the name over as a fresh string.
class LayoutWindow : public WindowImplBase {
public:
    explicit LayoutWindow(const char16_t* file) : m_file(file) {}
    const wchar_t* GetWindowClassName() const override { return L"ZandorUiBench"; }
    std::u16string GetSkinFile() const override { return m_file; }

private:
    // Not owned: the pointer must outlive the window, which holds here because main passes string
    // literals.
    const char16_t* m_file;
};

// Runs the message loop for about ms milliseconds. The signed difference keeps the deadline right
// when the tick count wraps: at 0xFFFFFFF0, 20 ms ahead is 4, and 4 - 0xFFFFFFF0 is still 20.
void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the toolkit takes here must not be dispatched a second time.
            if (zandor::ui::PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Yields between drains, so the wait may overrun the deadline slightly.
        Sleep(5);
    }
}

}  // namespace

int main() {
    constexpr int kRuns = 20;
    const struct {
        const char* label;
        const char16_t* file;
    } kLayouts[] = {
        {"install", u"InputSettingInst.xml"},
        {"uninstall", u"InputSettingUninst.xml"},
        {"message box", u"ComboxInputSettingInst.xml"},
    };
    for (const auto& layout : kLayouts) {
        std::vector<double> firstFrame, created;
        unsigned idlePaints = 0;
        for (int i = 0; i < kRuns; ++i) {
            LayoutWindow window(layout.file);
            const LARGE_INTEGER t0 = bench::Now();
            if (!window.Create(nullptr, L"bench", 0x86C80000)) {
                std::printf("the %s layout could not be built\n", layout.label);
                return 1;
            }
            const LARGE_INTEGER t1 = bench::Now();
            window.ShowWindow(true, true);
            UpdateWindow(window.GetHWND());  // the first WM_PAINT, sent synchronously
            const LARGE_INTEGER t2 = bench::Now();
            // Without a painted frame, t2 would time nothing, so the whole benchmark stops.
            if (window.Host().PaintCount() == 0) {
                std::printf("the %s layout painted no frame\n", layout.label);
                return 1;
            }
            // Both spans start at t0, so the first-frame time includes Create.
            created.push_back(bench::Milliseconds(t0, t1));
            firstFrame.push_back(bench::Milliseconds(t0, t2));
            // Only the last run measures idling, after its times are taken. Subtracting the
            // earlier count leaves out the first frame: 1 before and 3 after gives 2.
            if (i == kRuns - 1) {
                const unsigned before = window.Host().PaintCount();
                Pump(500);
                idlePaints = window.Host().PaintCount() - before;
            }
            // Messages left by the closed window are drained here, outside the timed spans, so
            // they don't burden the next run.
            DestroyWindow(window.GetHWND());
            Pump(20);
        }
        // Quantiles 0 and 1 are the minimum and maximum; with 20 runs the median averages sorted
        // values 9 and 10, counting from zero.
        std::printf(
            "layout %-12s %d runs: Create median %.2f ms (min %.2f, max %.2f); Create -> first "
            "painted frame median %.2f ms (min %.2f, max %.2f); frames painted in 500 ms idle: %u\n",
            layout.label, kRuns, bench::Quantile(created, 0.5), bench::Quantile(created, 0),
            bench::Quantile(created, 1), bench::Quantile(firstFrame, 0.5),
            bench::Quantile(firstFrame, 0), bench::Quantile(firstFrame, 1), idlePaints);
    }
    return 0;
}
