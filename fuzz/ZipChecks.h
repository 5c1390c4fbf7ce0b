// What must hold of any archive ZipArchive::Open accepts, whoever wrote it: shared by `zip`
// (arbitrary bytes) and `zip_roundtrip` (archives the fuzzer writes). Locating the end record,
// following local headers and inflating are done here a second time, from the format alone, so
// that Read can be compared with an expectation rather than only with itself.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ui/ZipArchive.h"

namespace zandor::fuzz {

inline uint32_t ZipLe16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
inline uint32_t ZipLe32(const uint8_t* p) {
    return ZipLe16(p) | ZipLe16(p + 2) << 16;
}

// A name that cannot leave the folder it is unpacked to: the reader's promise, restated.
inline bool IsBareZipName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return name.find("..") == std::string_view::npos;
}

// The end record is the last "PK\5\6" whose comment length reaches exactly to the end of the
// data; a comment is at most 64 KiB, so nothing further back can be it.
inline std::optional<size_t> FindZipEndRecord(const uint8_t* data, size_t size) {
    constexpr size_t kEnd = 22;
    for (size_t comment = 0; comment <= 0xFFFF && kEnd + comment <= size; ++comment) {
        const size_t at = size - kEnd - comment;
        if (ZipLe32(data + at) == 0x06054B50 && ZipLe16(data + at + 20) == comment) return at;
    }
    return std::nullopt;
}

// Raw deflate through a small window that grows the output only as zlib produces it: one byte
// past the claim already proves the claim wrong, and a false 16 MiB claim costs nothing here.
inline std::optional<std::vector<uint8_t>> InflateExactly(const uint8_t* in, size_t inSize,
                                                          uint32_t claimed) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(inSize);
    std::vector<uint8_t> out;
    uint8_t window[16384];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= claimed) {
        z.next_out = window;
        z.avail_out = sizeof window;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), window, window + (sizeof window - z.avail_out));
        if (rc == Z_BUF_ERROR) break;  // no progress possible: the input ran out
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || out.size() != claimed) return std::nullopt;
    return out;
}

// What Read must return for `entry`: the bytes behind its local header, inflated if need be,
// and nothing at all when the local header, the data or the CRC does not fit.
inline std::optional<std::vector<uint8_t>> ExpectedZipRead(const uint8_t* data, size_t size,
                                                           const ui::ZipArchive::Entry& entry) {
    const size_t at = entry.localHeader;
    if (at > size || size - at < 30 || ZipLe32(data + at) != 0x04034B50) return std::nullopt;
    const size_t nameLength = ZipLe16(data + at + 26);
    const size_t dataAt = at + 30 + nameLength + ZipLe16(data + at + 28);
    if (dataAt > size || size - dataAt < entry.compressedSize) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(data + at + 30), nameLength) != entry.name)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    if (entry.method == 0) {
        bytes.emplace(data + dataAt, data + dataAt + entry.size);
    } else {
        bytes = InflateExactly(data + dataAt, entry.compressedSize, entry.size);
        if (!bytes) return std::nullopt;
    }
    const uLong crc = crc32(0L, bytes->data(), static_cast<uInt>(bytes->size()));
    if (static_cast<uint32_t>(crc) != entry.crc) return std::nullopt;
    return bytes;
}

// Every property of an opened archive and of reading each of its entries.
inline void CheckOpenedZip(const uint8_t* data, size_t size, const ui::ZipArchive& zip) {
    const auto& entries = zip.Entries();
    FUZZ_CHECK(entries.size() <= ui::kMaxZipEntries);
    // Every entry the central directory counts is there: none skipped, none invented.
    const std::optional<size_t> end = FindZipEndRecord(data, size);
    FUZZ_CHECK(end.has_value());
    FUZZ_CHECK(ZipLe16(data + *end + 10) == entries.size());

    for (size_t i = 0; i < entries.size(); ++i) {
        const ui::ZipArchive::Entry& e = entries[i];
        FUZZ_CHECK(IsBareZipName(e.name));
        if (i > 0) FUZZ_CHECK(entries[i - 1].name < e.name);  // sorted, so no name twice
        FUZZ_CHECK(e.method == 0 || e.method == 8);
        FUZZ_CHECK(e.size <= ui::kMaxZipEntrySize);
        if (e.method == 0) FUZZ_CHECK(e.compressedSize == e.size);
        FUZZ_CHECK(e.localHeader <= *end && e.compressedSize <= *end - e.localHeader);
        FUZZ_CHECK(zip.Find(e.name) == &e);

        std::string error;
        const std::optional<std::vector<uint8_t>> read = zip.Read(e.name, &error);
        const std::optional<std::vector<uint8_t>> expected = ExpectedZipRead(data, size, e);
        FUZZ_CHECK(read == expected);
        if (read) {
            FUZZ_CHECK(read->size() == e.size);
            FUZZ_CHECK(read->size() <= ui::kMaxZipEntrySize);
            FUZZ_CHECK(zip.Read(e.name) == read);  // no state carried from one read to the next
        } else {
            // A message a skin author can act on names the entry.
            FUZZ_CHECK(error.find("\"" + e.name + "\"") != std::string::npos);
        }
        // Names are exact: a longer one is another entry, found only if it exists.
        const ui::ZipArchive::Entry* longer = zip.Find(e.name + "x");
        FUZZ_CHECK(!longer || longer->name == e.name + "x");
    }
    // A name the reader refuses can never be found.
    FUZZ_CHECK(!zip.Find(""));
    FUZZ_CHECK(!zip.Find(entries.empty() ? "a/b" : entries[0].name + "/"));
    std::string error;
    FUZZ_CHECK(!zip.Read("", &error) && !error.empty());
}

}  // namespace zandor::fuzz
