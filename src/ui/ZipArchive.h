// A read-only view of a zip archive in memory: stored and deflate entries with bare names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandor::ui {

// No entry of a skin comes near this; a larger claim is a broken or hostile archive.
constexpr uint32_t kMaxZipEntrySize = 16u << 20;
constexpr size_t kMaxZipEntries = 4096;

class ZipArchive {
public:
    struct Entry {
        std::string name;
        uint16_t method = 0;  // 0 stored, 8 deflate
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t localHeader = 0;
    };

    // Reads the central directory once. The bytes must outlive the archive. Fails for
    // anything but a single-disk archive without zip64 whose entries all have bare names,
    // no encryption, a supported method and sizes within the limit.
    static std::optional<ZipArchive> Open(const uint8_t* data, size_t size,
                                          std::string* error = nullptr);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const;
    // The entry's bytes, inflated and checked against its CRC.
    std::optional<std::vector<uint8_t>> Read(std::string_view name,
                                             std::string* error = nullptr) const;

private:
    ZipArchive(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    const uint8_t* m_data;
    size_t m_size;
    std::vector<Entry> m_entries;  // sorted by name
};

}  // namespace zandor::ui
