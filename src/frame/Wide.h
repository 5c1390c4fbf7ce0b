// The only crossing between portable UTF-16 text and Win32's wchar_t.
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

namespace zandor {

inline const wchar_t* AsWide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// For the calls that write into their text (a command line, a filled buffer).
inline wchar_t* WritableWide(std::u16string& text) {
    return reinterpret_cast<wchar_t*>(text.data());
}

inline std::u16string_view FromWide(const wchar_t* text) {
    if (!text) return {};
    return {reinterpret_cast<const char16_t*>(text), std::wcslen(text)};
}

inline std::u16string_view FromWide(const wchar_t* text, size_t length) {
    return {reinterpret_cast<const char16_t*>(text), length};
}

}  // namespace zandor
