// Install and uninstall wizards, one after the other in one process, each with a worker that
// reports progress, asks the exports and finishes at a random moment while the user closes
// the window. A crash, a use after free or a deadlock ends the run: the watchdog stops the
// program when one wizard takes far too long. The seed is printed; ZANDOR_STRESS_SEED replays.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "UninstallSupport.h"
#include "WizardFixture.h"
#include "frame/Text.h"

ZANDOR_EXPORT(GetCurrRecSoft);
ZANDOR_EXPORT(GoToNextRecSoft);
ZANDOR_EXPORT(GetRecSoftUrl);

namespace {

constexpr int WIZARDS = 200;
constexpr ULONGLONG STUCK_MS = 20000;  // one wizard normally takes a fraction of a second

using zandor::ui::CControl;
using zandor::ui::Rect;

// Ends the program when the loop stops making progress.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] {
              while (!m_stop.load()) {
                  if (GetTickCount64() - m_last.load() > STUCK_MS) {
                      std::fprintf(stderr, "watchdog: wizard %d stuck for %llu ms\n", m_wizard.load(),
                                   STUCK_MS);
                      std::fflush(stderr);
                      TerminateProcess(GetCurrentProcess(), 3);
                  }
                  Sleep(100);
              }
          }) {}
    ~Watchdog() {
        m_stop.store(true);
        m_thread.join();
    }
    void Alive(int wizard) {
        m_wizard.store(wizard);
        m_last.store(GetTickCount64());
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_wizard{-1};
    std::atomic<ULONGLONG> m_last{GetTickCount64()};
    std::thread m_thread;
};

// A click in the middle of a control once it shows, through the queue, then a wait until the
// window has taken it: no fixed pause, unlike the wizard tests' Click.
template <class Driver, class Window>
bool Tap(Driver& d, Window& wizard, const char16_t* name) {
    std::optional<Rect> rect;
    const bool shown = installtest::WaitUntil(3000, [&] {
        rect = d.Ask([&] {
            CControl* c = wizard.FindControl(name);
            return c && c->IsVisibleInTree() ? c->GetPos() : Rect{};
        });
        return rect && !rect->Empty();
    });
    if (!shown) return false;
    const LPARAM at = MAKELPARAM((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
    PostMessageW(d.hwnd(), WM_MOUSEMOVE, 0, at);
    PostMessageW(d.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(d.hwnd(), WM_LBUTTONUP, 0, at);
    d.Ask([] {});
    return true;
}

class WizardStress : public installtest::Wizard {
protected:
    void SetUp() override {
        installtest::Wizard::SetUp();
        host.Push(u"3");
        host.Call(&OnUninstall);
    }
    // One export call of the script's; a pushed answer must be there.
    void Ask(fakehost::FakeHost::ExportFn fn, const char16_t* argument = nullptr) {
        if (argument) host.Push(argument);
        host.Call(fn);
        if (!host.Pop()) ++missingAnswers;
    }
    // What a script's worker does at random: progress of both kinds and questions.
    void Step(std::mt19937& random, HWND window, bool install) {
        const int pick = static_cast<int>(random() % 7);
        where = pick;
        const int value = static_cast<int>(random() % 100);
        switch (pick) {
            case 0: PostMessageW(window, install ? 2026 : 2024, value, install ? 100 : 0); break;
            case 1: PostMessageW(window, 2024, value, 0); break;
            case 2:
                host.Push(zandor::ToDecimal(value));
                host.Call(install ? &SetProgress : &SetUninstProgress);
                break;
            case 3: Ask(&GetCheckValue, install ? u"2005" : u"3000"); break;
            case 4: install ? Ask(&GetCurrRecSoft) : Ask(&GetUnInstallReasonNo); break;
            case 5: install ? Ask(&GoToNextRecSoft) : Ask(&GetUnInstallReasonOthers); break;
            default: install ? Ask(&GetInstDir) : Ask(&GetRecSoftUrl); break;
        }
        if (random() % 4 == 0) Sleep(random() % 3);
    }
    // The script's function: steps, the finish at a random step, and more steps after it.
    int Script(std::mt19937 random, HWND window, bool install) {
        const int finishAt = static_cast<int>(random() % 100);
        const int steps = finishAt + 1 + static_cast<int>(random() % 150);
        scriptSteps = steps;
        scriptFinishAt = finishAt;
        for (int i = 0; i < steps; ++i) {
            stepNow = i;
            if (i == finishAt) {
                PostMessageW(window, 2024, 100, 0);  // the finish page at once
                host.Call(install ? &InstallFinish : &UninstallFinish);
            }
            Step(random, window, install);
        }
        return 0;
    }

    std::atomic<int> missingAnswers{0};
    std::atomic<int> where{-1}, stepNow{-1}, scriptSteps{-1}, scriptFinishAt{-1};
    std::string Worker() const {
        return " worker step " + std::to_string(stepNow.load()) + "/" + std::to_string(scriptSteps.load()) +
               " finish at " + std::to_string(scriptFinishAt.load()) + " in " + std::to_string(where.load());
    }
};

TEST_F(WizardStress, WizardsEndCleanlyWhileTheirWorkersStillReport) {
    const char* seedText = std::getenv("ZANDOR_STRESS_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(GetTickCount64());
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    Watchdog watchdog;
    const ULONGLONG start = GetTickCount64();
    for (int n = 0; n < WIZARDS && !HasFailure(); ++n) {
        SCOPED_TRACE(n);
        watchdog.Alive(n);
        const unsigned workerSeed = random();
        const int closeAfter = static_cast<int>(random() % 60);  // ms after the start
        const bool install = n % 2 == 0;
        stepNow = -1;
        where = -1;
        host.onRun = [&, workerSeed, install](int position, HWND window) {
            return position == installtest::SETUP_POST ? 0 : Script(std::mt19937(workerSeed), window, install);
        };
        if (install) {
            installtest::TestWizard wizard(u"");
            installtest::RunWizardWith(wizard, [&](installtest::Driver& d) {
                UseOwnFolder(d);
                ASSERT_TRUE(Tap(d, wizard, u"btnInstallNow")) << "wizard " << n;
                Sleep(closeAfter);
                d.Post(WM_CLOSE, 0, 0);  // refused while installing; ends the wizard once finished
                ASSERT_TRUE(installtest::WaitUntil(10000, [&] { return !d.Running() || d.Visible(u"pageInstallfinish"); }))
                    << "wizard " << n << ", state " << d.State() << Worker();
                if (d.Running()) Tap(d, wizard, closeAfter % 2 ? u"btnInstallFinish" : u"btnClosePageFinish");
            });
        } else {
            CInputSettingUnist wizard;
            uninstalltest::RunWizardWith(wizard, [&](uninstalltest::Driver& d) {
                ASSERT_TRUE(Tap(d, wizard, u"btnYes")) << "wizard " << n;
                if (closeAfter % 3 == 0) Tap(d, wizard, u"ckOther01");
                ASSERT_TRUE(Tap(d, wizard, u"btnUnInstallStart")) << "wizard " << n;
                Sleep(closeAfter);
                d.Post(WM_CLOSE, 0);  // refused while running; ends the wizard once finished
                ASSERT_TRUE(installtest::WaitUntil(10000, [&] { return d.ended.load() || d.Page() == u"pageUnInstallfinish"; }))
                    << "wizard " << n << ", state " << d.State() << ", page " << fakehost::Utf8(d.Page()) << Worker();
                if (!d.ended.load()) Tap(d, wizard, u"btnUnInstallFinish");
            });
        }
        EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Install).load(), nullptr);
        EXPECT_EQ(zandor::ui::OpenWizard(zandor::ui::WizardKind::Uninstall).load(), nullptr);
        EXPECT_EQ(host.Depth(), 0u);
    }
    host.onRun = nullptr;
    EXPECT_EQ(missingAnswers.load(), 0) << "an export that answers pushed nothing";
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 2024, 2026, PM_REMOVE)) << "progress outlived its wizard";
    std::printf("%d wizards in %llu ms\n", WIZARDS, GetTickCount64() - start);
}

}  // namespace
