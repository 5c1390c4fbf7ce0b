// The zip_roundtrip target's writer: archives from a list of entries, each possibly with one
// planted fault. Written from the format alone, and compiled without coverage, since steering
// through the writer finds nothing in the reader.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zandor::fuzz {

enum class Fault {
    None,
    Crc,             // Open succeeds, Read refuses
    SizePlusOne,     // for deflate Read refuses; stored, the CRC decides
    SizeMinusOne,    // likewise
    Encrypted,       // Open refuses
    Method,          // Open refuses
    TwoSizes,        // stored: Open refuses; deflate: trailing input is ignored
    TooLarge,        // Open refuses
    LocalName,       // Open succeeds, Read refuses
};
constexpr int kFaults = 8;  // Crc .. LocalName

struct ZipEntryPlan {
    std::string name;
    std::string content;
    bool deflate = false;
    int level = 6, strategy = Z_DEFAULT_STRATEGY, windowBits = 15, memLevel = 8;
    bool descriptor = false, utf8 = false;
    std::string localExtra, centralExtra, comment;
    Fault fault = Fault::None;
};

struct WrittenZip {
    std::vector<uint8_t> bytes;
    size_t endRecord = 0;  // where the end record was put
};

WrittenZip WriteZip(const std::string& junk, const std::vector<ZipEntryPlan>& entries,
                    const std::string& comment);
uint32_t Crc32(const std::string& bytes);

}  // namespace zandor::fuzz
