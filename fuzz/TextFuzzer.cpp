// FromUtf8 and ToUtf8 against a decoder built from the Unicode table of well-formed byte
// sequences: the input is read once as UTF-8 and once as UTF-16 pairs.
#include "FuzzSupport.h"
#include "frame/Text.h"

namespace {

using namespace zandor;

// Checks both conversions in both directions. The input bytes are decoded and compared with a
// table-driven model, then encoded again, which must restore them if they were well formed. The
// same bytes, taken as UTF-16 units, are encoded and decoded back, where the only change allowed
// is U+FFFD for each unpaired surrogate.
constexpr char16_t REPLACEMENT = 0xFFFD;

// Allowed byte ranges of a well-formed sequence by its first byte (Unicode 15, table 3-7).
struct SequenceForm {
    uint8_t leadLow, leadHigh;
    uint8_t length;
    uint8_t secondLow, secondHigh;  // the later bytes are 80..BF
};

// The narrowed second bytes matter: E0 from A0 and F0 from 90 shut out overlong forms, ED up to 9F
// shuts out surrogates, and F4 up to 8F stops at U+10FFFF.
constexpr SequenceForm FORMS[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Length of the well-formed sequence at `at`, or 0.
size_t WellFormedLength(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
    for (const SequenceForm& form : FORMS) {
        if (byte(0) < form.leadLow || byte(0) > form.leadHigh) continue;
        // Must come before the later bytes are read, or a sequence cut off at the end would be
        // read past the view.
        if (bytes.size() - at < form.length) return 0;
        if (form.length > 1 && (byte(1) < form.secondLow || byte(1) > form.secondHigh)) return 0;
        for (size_t i = 2; i < form.length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
        return form.length;
    }
    // No form has this lead byte: 80 to C1 or F5 to FF.
    return 0;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = WellFormedLength(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool IsWellFormedUtf16(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (low) return false;
        if (high) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

// One U+FFFD for each byte that does not start a well-formed sequence, as the tests fix it.
std::u16string ModelFromUtf8(std::string_view bytes) {
    std::u16string out;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = WellFormedLength(bytes, at);
        if (length == 0) {
            out += REPLACEMENT;
            // One byte only, so E2 82 41 gives two U+FFFD and then "A".
            ++at;
            continue;
        }
        // Indexed by sequence length; a length of 0 has already been handled above.
        const uint8_t leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        uint32_t code = static_cast<uint8_t>(bytes[at]) & leadBits[length];
        for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<uint8_t>(bytes[at + i]) & 0x3F);
        if (code >= 0x10000) {
            // D7C0 is D800 less 10000 >> 10, so U+1F600 gives D7C0 + 7D = D83D, then DE00.
            out += static_cast<char16_t>(0xD7C0 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        at += length;
    }
    return out;
}

std::u16string ReplaceLoneSurrogates(std::u16string_view units) {
    std::u16string out(units);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool high = out[i] >= 0xD800 && out[i] <= 0xDBFF;
        if (high && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
            // Steps over the low half, which would otherwise be replaced as unpaired.
            ++i;
        } else if (out[i] >= 0xD800 && out[i] <= 0xDFFF) {
            out[i] = REPLACEMENT;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);

    const std::u16string decoded = FromUtf8(bytes);
    FUZZ_CHECK(decoded == ModelFromUtf8(bytes));
    FUZZ_CHECK(IsWellFormedUtf16(decoded));
    // Even the longest form, four bytes, makes just two units.
    FUZZ_CHECK(decoded.size() <= bytes.size());
    const std::string reencoded = ToUtf8(decoded);
    FUZZ_CHECK(IsWellFormedUtf8(reencoded));
    // Malformed bytes became U+FFFD, so they cannot come back.
    if (IsWellFormedUtf8(bytes)) FUZZ_CHECK(reencoded == bytes);

    const fuzz::ExactUnits exact(fuzz::UnitsFromPairs(bytes));
    const std::u16string_view units = exact.view();
    const std::string encoded = ToUtf8(units);
    FUZZ_CHECK(IsWellFormedUtf8(encoded));
    // A single unit needs at most three bytes, as U+FFFD does; a pair needs four for two units.
    FUZZ_CHECK(encoded.size() <= 3 * units.size());
    FUZZ_CHECK(FromUtf8(encoded) == ReplaceLoneSurrogates(units));
    return 0;
}
