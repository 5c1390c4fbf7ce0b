/*
 * Parses a zip archive held in the caller's memory and extracts single entries from it. Opening
 * finds the end record from the back, walks the central directory and gives up on the whole
 * archive at the first record it cannot support, so that reading can rely on the sizes and offsets
 * kept. The entries are then sorted by name, which lookup needs for its binary search. Reading
 * returns to the raw bytes through an entry's local header, copies or inflates the data and
 * compares the CRC.
 */
#include "ui/ZipArchive.h"

#include <algorithm>

#include "ui/Crc32.h"
#include "ui/StbImage.h"

namespace zandor::ui {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
// The sizes cover only the fixed part of each record; names, extra fields and comments follow it.
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kZip64LocatorSize = 20;

// Built byte by byte, so p needs no alignment: the bytes 50 4B give 0x4B50.
uint16_t Load16Le(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Load32Le(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The message is dropped when the caller passed no error string.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// "skin.xml" passes; "a/b.png", "c:x" and even "a..b" do not. The explicit length of 4 keeps the
// NUL in the searched set, where a plain literal would end before it.
bool BareName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

}  // namespace

std::optional<ZipArchive> ZipArchive::Open(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size < kEndSize) {
        Fail(error, "too short for a zip archive");
        return std::nullopt;
    }
    // The end record sits within the last 64 KiB (its comment's maximum) of the archive.
    size_t end = size - kEndSize;
    // For 100 bytes the scan runs from 78 down to 0; for 100000 bytes from 99978 down to 34443.
    const size_t lowest = size - kEndSize > 0xFFFF ? size - kEndSize - 0xFFFF : 0;
    // The signature alone could also occur inside the comment, so the record's comment length must
    // reach exactly to the end of the buffer as well.
    while (Load32Le(data + end) != kEndSignature ||
           end + kEndSize + Load16Le(data + end + 20) != size) {
        // Tested before the decrement, because end is unsigned and would wrap below 0.
        if (end == lowest) {
            Fail(error, "no end of central directory record");
            return std::nullopt;
        }
        --end;
    }
    const uint8_t* e = data + end;
    const uint16_t disk = Load16Le(e + 4), cdDisk = Load16Le(e + 6);
    const uint16_t diskEntries = Load16Le(e + 8), entries = Load16Le(e + 10);
    const uint32_t cdSize = Load32Le(e + 12), cdOffset = Load32Le(e + 16);
    // A zip64 locator sits directly before the end record; the first test keeps this read inside
    // the buffer.
    if (end >= kZip64LocatorSize && Load32Le(e - kZip64LocatorSize) == kZip64LocatorSignature) {
        Fail(error, "zip64 archives are not supported");
        return std::nullopt;
    }
    // A field with all bits set is how zip64 says that the real value is stored elsewhere.
    if (entries == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) {
        Fail(error, "zip64 archives are not supported");
        return std::nullopt;
    }
    if (disk != 0 || cdDisk != 0 || diskEntries != entries) {
        Fail(error, "multi-disk archives are not supported");
        return std::nullopt;
    }
    if (entries > kMaxZipEntries) {
        Fail(error, "more than " + std::to_string(kMaxZipEntries) + " entries");
        return std::nullopt;
    }
    // Compares with the room left instead of adding, so nothing can overflow: with end 100 and
    // cdOffset 90, a cdSize of 11 fails.
    if (cdOffset > end || cdSize > end - cdOffset) {
        Fail(error, "central directory lies outside the archive");
        return std::nullopt;
    }

    ZipArchive zip(data, size);
    zip.m_entries.reserve(entries);
    const uint8_t* p = data + cdOffset;
    const uint8_t* const cdEnd = p + cdSize;
    for (uint16_t i = 0; i < entries; ++i) {
        // The length test must come first, as it guards the signature read and the fixed fields
        // below. The variable part is tested separately once its lengths are known.
        if (static_cast<size_t>(cdEnd - p) < kCentralSize || Load32Le(p) != kCentralSignature) {
            Fail(error, "central directory is truncated at entry " + std::to_string(i));
            return std::nullopt;
        }
        const uint16_t flags = Load16Le(p + 8);
        Entry entry;
        entry.method = Load16Le(p + 10);
        entry.crc = Load32Le(p + 16);
        entry.compressedSize = Load32Le(p + 20);
        entry.size = Load32Le(p + 24);
        const uint16_t nameLen = Load16Le(p + 28), extraLen = Load16Le(p + 30),
                       commentLen = Load16Le(p + 32);
        entry.localHeader = Load32Le(p + 42);
        const size_t recordSize = kCentralSize + nameLen + extraLen + commentLen;
        if (static_cast<size_t>(cdEnd - p) < recordSize) {
            Fail(error, "central directory is truncated at entry " + std::to_string(i));
            return std::nullopt;
        }
        entry.name.assign(reinterpret_cast<const char*>(p + kCentralSize), nameLen);
        p += recordSize;

        const std::string quoted = "entry \"" + entry.name + "\": ";
        if (!BareName(entry.name)) {
            Fail(error, quoted + "a name with a folder, \"..\" or no characters");
            return std::nullopt;
        }
        // Bit 0 marks an encrypted entry, bit 6 strong encryption.
        if (flags & 0x0041) {
            Fail(error, quoted + "encrypted");
            return std::nullopt;
        }
        if (entry.method != 0 && entry.method != 8) {
            Fail(error, quoted + "compression method " + std::to_string(entry.method) +
                            " is not supported");
            return std::nullopt;
        }
        if (entry.size == 0xFFFFFFFF || entry.compressedSize == 0xFFFFFFFF ||
            entry.localHeader == 0xFFFFFFFF) {
            Fail(error, quoted + "zip64 sizes are not supported");
            return std::nullopt;
        }
        // Bounds what Read allocates for a claimed size. The message spells the limit out, so it
        // has to change together with kMaxZipEntrySize.
        if (entry.size > kMaxZipEntrySize) {
            Fail(error, quoted + "claims " + std::to_string(entry.size) +
                            " bytes, more than the 16 MiB limit");
            return std::nullopt;
        }
        // Read checks compressedSize against the archive but copies size bytes of a stored entry;
        // only their equality makes that check cover the copy.
        if (entry.method == 0 && entry.compressedSize != entry.size) {
            Fail(error, quoted + "stored with two different sizes");
            return std::nullopt;
        }
        // A first bound that leaves the local header's own length out; Read checks again from the
        // real start of the data. It also guarantees that localHeader is never beyond the buffer.
        if (entry.localHeader > end || entry.compressedSize > end - entry.localHeader) {
            Fail(error, quoted + "data lies outside the archive");
            return std::nullopt;
        }
        zip.m_entries.push_back(std::move(entry));
    }
    // Find depends on this order, and equal names end up next to each other for the duplicate
    // check.
    std::sort(zip.m_entries.begin(), zip.m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (size_t i = 1; i < zip.m_entries.size(); ++i) {
        if (zip.m_entries[i].name == zip.m_entries[i - 1].name) {
            Fail(error, "entry \"" + zip.m_entries[i].name + "\" appears twice");
            return std::nullopt;
        }
    }
    return zip;
}

// The result points into the archive's own vector, so it must not outlive the archive.
const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const Entry& e, std::string_view n) { return e.name < n; });
    if (it == m_entries.end() || it->name != name) return nullptr;
    return &*it;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(std::string_view name,
                                                     std::string* error) const {
    const Entry* entry = Find(name);
    if (!entry) {
        Fail(error, "no entry \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const std::string quoted = "entry \"" + entry->name + "\": ";
    const size_t at = entry->localHeader;
    // Open made sure that at is not beyond m_size, so the subtraction cannot wrap.
    if (m_size - at < kLocalSize || Load32Le(m_data + at) != kLocalSignature) {
        Fail(error, quoted + "no local header");
        return std::nullopt;
    }
    // The lengths come from the local header, because its extra field may differ from the central
    // one. A header at 100 with an 8-byte name and no extra field puts the data at 138.
    const uint16_t nameLen = Load16Le(m_data + at + 26), extraLen = Load16Le(m_data + at + 28);
    const size_t dataAt = at + kLocalSize + nameLen + extraLen;
    if (dataAt > m_size || entry->compressedSize > m_size - dataAt) {
        Fail(error, quoted + "data runs past the end of the archive");
        return std::nullopt;
    }
    // The name lies before dataAt, which was just checked, so the view stays inside the buffer.
    if (std::string_view(reinterpret_cast<const char*>(m_data + at + kLocalSize), nameLen) !=
        entry->name) {
        Fail(error, quoted + "local header names another entry");
        return std::nullopt;
    }
    const uint8_t* in = m_data + dataAt;
    std::optional<std::vector<uint8_t>> bytes;
    if (entry->method == 0) {
        bytes.emplace(in, in + entry->size);
    } else {
        bytes.emplace(entry->size);
        if (!stb::InflateRaw(in, entry->compressedSize, bytes->data(), bytes->size())) {
            Fail(error, quoted + "deflate data is damaged or does not match its size");
            return std::nullopt;
        }
    }
    // Stored and inflated entries both pass through here, so damaged bytes are not returned as a
    // result.
    if (Crc32(bytes->data(), bytes->size()) != entry->crc) {
        Fail(error, quoted + "CRC mismatch");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zandor::ui
