// Small zip archives for tests, optionally broken or hostile; independent of the reader.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandor::ui::test {

// Describes one entry, true or false. With the defaults, BuildZip derives method, sizes and CRC
// from `data`; each optional that is set replaces one header value and leaves the body as it is.
// Tests fill it by position, so a new field belongs at the end.
struct FixtureEntry {
    std::string name;
    std::string data;
    bool deflate = true;
    uint16_t flags = 0;
    std::optional<uint16_t> method;       // overrides the real one in both headers
    // The local header gets the same value, so the two copies agree with each other even when both
    // are wrong.
    std::optional<uint32_t> claimedSize;  // uncompressed size written in the central directory
    std::optional<uint32_t> crc;
    int packedDelta = 0;  // added to the compressed size in both headers
};

// Low byte first, as zip stores its numbers: 0x1234 becomes 34 12. Bits above the lower 16 are
// dropped.
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline std::string RawDeflate(const std::string& data, int level = 9,
                              int strategy = Z_DEFAULT_STRATEGY) {
    z_stream z{};
    // Negative window bits select raw deflate, without the zlib header and trailer, which is the
    // form zip entries hold.
    deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
    // deflateBound covers the worst case, so one deflate call with Z_FINISH completes the stream
    // and no loop is needed.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really produced; total_out has to be read before deflateEnd
    // releases the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct ZipOptions {
    bool zip64Locator = false;
    std::optional<uint16_t> totalEntries;  // overrides the end record's count
};

inline std::vector<uint8_t> BuildZip(const std::vector<FixtureEntry>& entries,
                                     ZipOptions options = {}) {
    // `out` collects local headers and bodies while `central` collects the matching directory
    // records, to be appended once all entries are written.
    std::vector<uint8_t> out, central;
    for (const auto& e : entries) {
        const std::string body = e.deflate ? RawDeflate(e.data) : e.data;
        const uint16_t method = e.method.value_or(e.deflate ? 8 : 0);
        // Taken over the uncompressed data, as zip requires.
        const uint32_t crc = e.crc.value_or(static_cast<uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))));
        const uint32_t size = e.claimedSize.value_or(static_cast<uint32_t>(e.data.size()));
        // Read before the local header is written, so it is the position of that header.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, e.flags);
        Put16(out, method);
        Put32(out, 0);  // time and date
        Put32(out, crc);
        // A negative packedDelta wraps in the unsigned sum and comes out right after the cast: 20
        // with -1 gives 19.
        Put32(out, static_cast<uint32_t>(body.size() + e.packedDelta));
        Put32(out, size);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), body.begin(), body.end());

        Put32(central, 0x02014B50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, e.flags);
        Put16(central, method);
        Put32(central, 0);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(body.size() + e.packedDelta));
        Put32(central, size);
        Put16(central, static_cast<uint32_t>(e.name.size()));
        // From here on: no extra field, no comment, disk 0 and no attributes. Each record is
        // therefore 46 bytes plus its name.
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    // The locator stands directly before the end record, which is where a reader looks for it.
    if (options.zip64Locator) {
        Put32(out, 0x07064B50);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 1);
    }
    const uint16_t count = options.totalEntries.value_or(static_cast<uint16_t>(entries.size()));
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, cdOffset);
    // No archive comment. CutCentralDirectory relies on this when it counts 22 bytes back from the
    // end.
    Put16(out, 0);
    return out;
}

}  // namespace zandor::ui::test
