// UTF-16 and the system's ANSI code page, the encoding of everything on the wire.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zandor {

// Characters the code page lacks become its default character.
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);

// Converts bytes that arrive in pieces; a character split between two pieces is converted whole.
class AnsiStreamDecoder {
public:
    AnsiStreamDecoder();

    void Append(std::string_view bytes, std::u16string& out);
    // A character still cut at the end of the stream is converted as it is.
    void Finish(std::u16string& out);
    void Reset() { m_pending.clear(); }

private:
    // Bytes at the end of `bytes` that start a character not yet complete.
    size_t IncompleteTail(std::string_view bytes) const;

    UINT m_codePage;
    UINT m_maxCharSize;
    std::string m_pending;  // at most 3 bytes
};

}  // namespace zandor
