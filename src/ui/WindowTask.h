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

// Runs the task a task message names, only when this process sent it and it is still
// pending; false for anything else (another process, a stale or made-up parameter).
bool RunPendingTask(WPARAM token, LPARAM task);

namespace detail {

// A task registered as pending for the one send that carries it.
class PendingTask {
public:
    explicit PendingTask(IWindowTask& task);
    ~PendingTask();
    PendingTask(const PendingTask&) = delete;
    PendingTask& operator=(const PendingTask&) = delete;
    // Sends the task to `window` and answers what its procedure answered.
    LRESULT SendTo(HWND window) const;

private:
    IWindowTask& m_task;
    WPARAM m_token;
};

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
        return window && detail::PendingTask(task).SendTo(window) == 1;
    } else {
        if (here) return std::optional<R>(fn());
        detail::WindowTask<Fn> task(fn);
        if (window) detail::PendingTask(task).SendTo(window);
        return std::move(task.result());
    }
}

}  // namespace zandor::ui
