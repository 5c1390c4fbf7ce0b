// The only crossing between portable UTF-16 text and Win32's wchar_t.
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

// The pointer casts below reinterpret the units in place, so a platform with a 4-byte wchar_t has
// to stop here.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

namespace zandor {

inline const wchar_t* AsWide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

// For Win32 calls that fill a buffer the caller owns.
inline wchar_t* AsWide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}

// The pointer belongs to `text` and is good only until that string changes or is destroyed.
inline const wchar_t* AsWide(const std::u16string& text) {
    return AsWide(text.c_str());
}

inline const char16_t* AsUtf16(const wchar_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}

inline char16_t* AsUtf16(wchar_t* text) {
    return reinterpret_cast<char16_t*>(text);
}


// Null gives an empty view; other text must be zero-terminated, since its length is counted here.
inline std::u16string_view FromWide(const wchar_t* text) {
    if (!text) return {};
    return {AsUtf16(text), std::wcslen(text)};
}

// Takes the length as given, so the text needs no terminator and may hold zero units.
inline std::u16string_view FromWide(const wchar_t* text, size_t length) {
    return {AsUtf16(text), length};
}

inline std::wstring ToWideString(std::u16string_view text) {
    return std::wstring(AsWide(text.data()), text.size());
}

inline std::u16string FromWideString(std::wstring_view text) {
    return std::u16string(AsUtf16(text.data()), text.size());
}

}  // namespace zandor
