// The install wizard under a flood of progress messages: a worker posts 2026 as fast as it
// can for 2 s while a prober asks the window for a round trip every 10 ms. Prints how many
// messages the window handled per second, the round-trip latency, and the frames it painted.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "install/InputSetting.h"
#include "ui/MessageLoop.h"

namespace {

constexpr DWORD kFloodMs = 2000;
constexpr UINT kRoundTripTimeoutMs = 1000;

// The wizard on its installing page, with the system's side effects left out.
class FloodedWizard : public CInputSetting {
public:
    FloodedWizard() : CInputSetting(u"bench") {}
    std::atomic<long> handled{0};

    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& h) override {
        if (message == MSG_PROGRESS_OF) handled.fetch_add(1, std::memory_order_relaxed);
        return CInputSetting::FilterMessage(message, wParam, lParam, h);
    }

protected:
    void OpenUrl(const wchar_t*) override {}
    std::optional<std::u16string> PickFolder() override { return std::nullopt; }
    void RunScript() override {}
};

struct FloodResult {
    long posted = 0, refused = 0, handledInFlood = 0, handled = 0;
    double drainMs = 0;
    unsigned paintsInFlood = 0;
    std::vector<double> roundTrips;
    int timeouts = 0;
};

// Floods `hwnd` from a worker for kFloodMs while a prober sends WM_NULL every 10 ms; pumps the
// window's loop (filters first, then dispatch) until every post is handled.
template <class Handled, class Paints>
FloodResult Flood(HWND hwnd, Handled handled, Paints paints) {
    FloodResult r;
    std::atomic<bool> flooding{true};
    std::atomic<long> posted{0};
    const unsigned paintsBefore = paints();
    const LARGE_INTEGER start = bench::Now();
    std::thread worker([&] {
        const DWORD end = GetTickCount() + kFloodMs;
        for (unsigned i = 0; static_cast<LONG>(end - GetTickCount()) > 0; ++i) {
            if (PostMessageW(hwnd, CInputSetting::MSG_PROGRESS_OF, i % 200 + 1, 200))
                posted.fetch_add(1, std::memory_order_relaxed);
            else
                ++r.refused;
        }
        r.handledInFlood = handled();
        r.paintsInFlood = paints() - paintsBefore;
        flooding.store(false);
    });
    std::thread prober([&] {
        while (flooding.load()) {
            DWORD_PTR result = 0;
            const LARGE_INTEGER t0 = bench::Now();
            if (SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kRoundTripTimeoutMs, &result))
                r.roundTrips.push_back(bench::Milliseconds(t0, bench::Now()));
            else
                ++r.timeouts;
            Sleep(10);
        }
    });
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (zandor::ui::PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!flooding.load() && handled() >= posted.load()) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    r.drainMs = bench::Milliseconds(start, bench::Now());
    worker.join();
    prober.join();
    r.posted = posted.load();
    r.handled = handled();
    return r;
}

void Print(const char* label, const FloodResult& r) {
    std::printf("%s: %ld posted in %lu ms (%ld refused); handled %ld during the flood (%.0f/s), "
                "all %ld after %.0f ms (%.0f/s); frames painted during the flood: %u\n",
                label, r.posted, kFloodMs, r.refused, r.handledInFlood,
                r.handledInFlood * 1000.0 / kFloodMs, r.handled, r.drainMs,
                r.handled * 1000.0 / r.drainMs, r.paintsInFlood);
    std::printf("%s: round trips %zu answered, %d timed out (%u ms); latency median %.2f ms, "
                "p90 %.2f ms, max %.2f ms\n",
                label, r.roundTrips.size(), r.timeouts, kRoundTripTimeoutMs,
                bench::Quantile(r.roundTrips, 0.5), bench::Quantile(r.roundTrips, 0.9),
                bench::Quantile(r.roundTrips, 1));
}

std::atomic<long> g_bareHandled{0};

LRESULT CALLBACK BareProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == CInputSetting::MSG_PROGRESS_OF) {
        g_bareHandled.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

int main() {
    // Wine's own cost of the same traffic: a plain window that only counts the messages.
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZandorBenchBare";
    RegisterClassW(&wc);
    HWND bare = CreateWindowW(wc.lpszClassName, L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    if (!bare) return 1;
    Print("bare window   ", Flood(bare, [] { return g_bareHandled.load(); }, [] { return 0u; }));
    DestroyWindow(bare);

    FloodedWizard wizard;
    HWND hwnd = wizard.Create(nullptr, L"Zandor安装程序", WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!hwnd) {
        std::printf("the install wizard could not be built\n");
        return 1;
    }
    wizard.ShowWindow(true, true);
    wizard.m_iInstallState.store(CInputSetting::kInstalling);
    wizard.ShowPage();
    UpdateWindow(hwnd);
    Print("install wizard", Flood(hwnd, [&] { return wizard.handled.load(); },
                                  [&] { return wizard.Host().PaintCount(); }));
    DestroyWindow(hwnd);
    return 0;
}
