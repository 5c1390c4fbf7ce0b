// Another thread's way to reach controls: the window's thread runs a sent task and answers.
#pragma once

#include <windows.h>

#include <optional>
#include <type_traits>
#include <utility>

namespace zandor::ui {

class IWindowTask {
public:
    virtual void Run() = 0;

protected:
    ~IWindowTask() = default;
};

// The private message that carries a task; toolkit windows run it and answer 1.
UINT WindowTaskMessage();

namespace detail {

template <class Fn, class R = std::invoke_result_t<Fn&>>
class WindowTask final : public IWindowTask {
public:
    explicit WindowTask(Fn& fn) : m_fn(fn) {}
    void Run() override { m_result.emplace(m_fn()); }
    std::optional<R>& result() { return m_result; }

private:
    Fn& m_fn;
    std::optional<R> m_result;
};

template <class Fn>
class WindowTask<Fn, void> final : public IWindowTask {
public:
    explicit WindowTask(Fn& fn) : m_fn(fn) {}
    void Run() override { m_fn(); }

private:
    Fn& m_fn;
};

}  // namespace detail

// Runs `fn` on `window`'s thread and waits: nothing (false) once the window is gone. Deadlocks if
// that thread waits for the caller without pumping sent messages.
template <class Fn>
auto RunOnWindowThread(HWND window, Fn fn) {
    using R = std::invoke_result_t<Fn&>;
    const bool here = window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
    if constexpr (std::is_void_v<R>) {
        if (here) {
            fn();
            return true;
        }
        detail::WindowTask<Fn> task(fn);
        return window &&
               SendMessageW(window, WindowTaskMessage(), 0,
                            reinterpret_cast<LPARAM>(static_cast<IWindowTask*>(&task))) == 1;
    } else {
        if (here) return std::optional<R>(fn());
        detail::WindowTask<Fn> task(fn);
        if (window) {
            SendMessageW(window, WindowTaskMessage(), 0,
                         reinterpret_cast<LPARAM>(static_cast<IWindowTask*>(&task)));
        }
        return std::move(task.result());
    }
}

}  // namespace zandor::ui
