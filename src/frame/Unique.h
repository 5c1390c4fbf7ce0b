// Move-only ownership of one handle; the close function and the invalid value are in the type.
#pragma once

#include <cstdint>
#include <utility>

namespace zandor {

struct InvalidIsNull {
    template <class T>
    static T Value() {
        return T();
    }
};

// Toolhelp snapshots and files report failure as -1, not as null.
struct InvalidIsMinusOne {
    template <class T>
    static T Value() {
        return reinterpret_cast<T>(static_cast<intptr_t>(-1));
    }
};

template <class T, auto Close, class Invalid = InvalidIsNull>
class Unique {
public:
    Unique() = default;
    explicit Unique(T handle) : m_handle(handle) {}
    ~Unique() { reset(); }
    Unique(Unique&& other) noexcept : m_handle(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;

    static T InvalidValue() { return Invalid::template Value<T>(); }
    bool valid() const { return m_handle != InvalidValue(); }
    explicit operator bool() const { return valid(); }
    T get() const { return m_handle; }
    T operator->() const { return m_handle; }

    T release() { return std::exchange(m_handle, InvalidValue()); }
    void reset(T handle = InvalidValue()) {
        const T old = std::exchange(m_handle, handle);
        if (old != InvalidValue()) Close(old);
    }
    // For out-parameters: closes what is held and hands out the slot.
    T* put() {
        reset();
        return &m_handle;
    }

private:
    T m_handle = InvalidValue();
};

// Reference-counted objects (COM interfaces) own one reference each.
template <class T>
void ReleaseReference(T* object) {
    object->Release();
}

template <class T>
using ComPtr = Unique<T*, &ReleaseReference<T>>;

// Runs `Undo` at the end of the scope when the step it undoes succeeded: initialisations that
// count their successful calls (COM, OLE) need exactly one undo for each of those.
template <auto UndoFn>
class UndoScope {
public:
    explicit UndoScope(bool succeeded) : m_pending(succeeded) {}
    ~UndoScope() {
        if (m_pending) UndoFn();
    }
    UndoScope(UndoScope&& other) noexcept : m_pending(std::exchange(other.m_pending, false)) {}
    UndoScope& operator=(UndoScope&&) = delete;
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

    bool ok() const { return m_pending; }

private:
    bool m_pending;
};

}  // namespace zandor
