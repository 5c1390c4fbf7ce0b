// Byte-order and wiping helpers for the codecs; no platform header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zandor {

inline uint32_t Load32Le(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void Store32Le(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline const uint8_t* AsBytes(std::string_view bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// Volatile stores, so the compiler cannot drop a wipe of memory that is about to die.
inline void WipeBytes(void* data, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

template <typename T>
void Wipe(T& object) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain data can be wiped in place");
    WipeBytes(&object, sizeof object);
}

inline void Wipe(std::string& bytes) { WipeBytes(bytes.data(), bytes.size()); }

// Wipes the object when the scope ends, on every path out of it.
template <typename T>
class WipeOnExit {
public:
    explicit WipeOnExit(T& object) : m_object(object) {}
    ~WipeOnExit() { Wipe(m_object); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    T& m_object;
};

}  // namespace zandor
