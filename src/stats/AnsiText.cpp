/*
 * Converts between UTF-16 and the system's ANSI code page, for whole texts and for streams that
 * arrive in pieces. Each conversion calls the system twice, first for the size and then for the
 * data. The stream decoder holds back the bytes of an unfinished character and puts them in front
 * of the next piece, so Append calls must follow stream order and Finish comes last.
 */
#include "stats/AnsiText.h"

#include <climits>
#include <stdexcept>

#include "frame/Wide.h"

namespace zandor {
namespace {

int CheckedLength(size_t size) {
    // The Windows calls take an int length; a larger size would turn negative or be cut in the
    // cast.
    if (size > static_cast<size_t>(INT_MAX)) throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

std::u16string Decode(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = CheckedLength(bytes.size());
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    // An empty result stands for a failed conversion as well as for empty input.
    if (units <= 0) return {};
    std::u16string text(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, AsWide(text.data()), units);
    return text;
}

// Length of the UTF-8 sequence that `lead` starts, 0 for a continuation byte, 1 for ASCII.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

}  // namespace

std::string ToAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const wchar_t* wide = AsWide(text.data());
    const int length = CheckedLength(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::u16string FromAnsi(std::string_view bytes) {
    return Decode(CP_ACP, bytes);
}

AnsiStreamDecoder::AnsiStreamDecoder() : m_codePage(GetACP()), m_maxCharSize(1) {
    CPINFO info{};
    if (GetCPInfo(m_codePage, &info)) m_maxCharSize = info.MaxCharSize;
}

size_t AnsiStreamDecoder::IncompleteTail(std::string_view bytes) const {
    if (m_maxCharSize <= 1 || bytes.empty()) return 0;
    if (m_codePage == CP_UTF8) {
        // A UTF-8 character has at most 4 bytes, so an unfinished one has at most 3.
        const size_t lookBack = bytes.size() < 3 ? bytes.size() : 3;
        for (size_t back = 1; back <= lookBack; ++back) {
            const size_t need = Utf8SequenceLength(static_cast<unsigned char>(bytes[bytes.size() - back]));
            if (need == 0) continue;
            // For a tail of E2 82, the step back to E2 finds a need of 3 bytes with 2 present, so
            // 2 are held back. With E2 82 AC all 3 are there and nothing is.
            return need > back ? back : 0;
        }
        return 0;
    }
    // Double-byte code pages: only a walk from a known boundary tells lead bytes from trail bytes.
    size_t i = 0;
    while (i < bytes.size()) {
        if (IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(bytes[i]))) {
            // A lead byte in last place still lacks its trail byte, so exactly one byte is held
            // back.
            if (i + 1 == bytes.size()) return 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
}

void AnsiStreamDecoder::Append(std::string_view bytes, std::u16string& out) {
    // Starting with the held bytes puts the start of the text on a character boundary, which the
    // double-byte walk relies on.
    std::string joined = m_pending;
    joined.append(bytes.data(), bytes.size());
    const size_t tail = IncompleteTail(joined);
    // The tail has to be copied out before the next line cuts it off.
    m_pending.assign(joined, joined.size() - tail, tail);
    joined.resize(joined.size() - tail);
    out += Decode(m_codePage, joined);
}

void AnsiStreamDecoder::Finish(std::u16string& out) {
    out += Decode(m_codePage, m_pending);
    m_pending.clear();
}

}  // namespace zandor
