// An exclusive lock for what threads share, over SRWLOCK: it cannot fail, allocates nothing and
// needs no clean-up. std::mutex reports failures it cannot have here as std::system_error, which
// links libstdc++'s error-category code into the DLL (about 10 KB).
#pragma once

#include <windows.h>

namespace zandor {

class SrwLock {
public:
    SrwLock() = default;
    SrwLock(const SrwLock&) = delete;
    SrwLock& operator=(const SrwLock&) = delete;

    // Not recursive: the thread that holds it must not take it again.
    void lock() noexcept { AcquireSRWLockExclusive(&m_lock); }
    void unlock() noexcept { ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};

// Holds the lock from construction to the end of the scope, however the scope is left.
class LockScope {
public:
    explicit LockScope(SrwLock& lock) noexcept : m_lock(lock) { m_lock.lock(); }
    ~LockScope() { m_lock.unlock(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    SrwLock& m_lock;
};

}  // namespace zandor
