/*
 * Builds a ZIP archive in memory from a list of entry plans. WriteZip makes one pass: each entry's
 * local header and body go straight to the output, while its directory record gathers in a second
 * buffer that is appended after the last entry and followed by the end record. Planted faults
 * change what the headers say and leave the packed data intact.
 */
#include "ZipWriter.h"

#include "FuzzSupport.h"
#include "ui/ZipArchive.h"

namespace zandor::fuzz {
namespace {

// Little-endian, and only the low 16 bits survive, so a longer length or count wraps: 65537 is
// written as 1.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutBytes(std::vector<uint8_t>& out, const std::string& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string Deflate(const ZipEntryPlan& e) {
    z_stream z{};
    // Negative window bits select raw deflate, without zlib's header and checksum, which is the
    // form ZIP method 8 holds.
    FUZZ_CHECK(deflateInit2(&z, e.level, Z_DEFLATED, -e.windowBits, e.memLevel, e.strategy) ==
               Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(e.content.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.content.data()));
    z.avail_in = static_cast<uInt>(e.content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call has to take the whole input, so the buffer was sized from
    // deflateBound beforehand and is cut to the real length afterwards.
    FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);  // the writer's own sanity
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

uint32_t Crc32(const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

WrittenZip WriteZip(const std::string& junk, const std::vector<ZipEntryPlan>& entries,
                    const std::string& comment) {
    WrittenZip w;
    std::vector<uint8_t>& out = w.bytes;
    std::vector<uint8_t> central;
    out.reserve(junk.size() + entries.size() * 128);
    central.reserve(entries.size() * 64);
    PutBytes(out, junk);
    for (const ZipEntryPlan& e : entries) {
        const std::string body = e.deflate ? Deflate(e) : e.content;
        // The CRC covers the unpacked content, for deflated entries too.
        const uint32_t crc = Crc32(e.content);
        const uint32_t size = static_cast<uint32_t>(e.content.size());
        const uint32_t packed = static_cast<uint32_t>(body.size());
        uint16_t flags = (e.descriptor ? 0x0008 : 0) | (e.utf8 ? 0x0800 : 0);
        uint16_t method = e.deflate ? 8 : 0;
        // What the central directory claims, which is all the reader trusts.
        uint32_t claimedCrc = crc, claimedSize = size, claimedPacked = packed;
        std::string localName = e.name;
        // CRC and size faults touch only the directory's copies, so the local header stays true.
        // Flags and method are shared, so Encrypted and Method show in both headers.
        switch (e.fault) {
            case Fault::None: break;
            case Fault::Crc: claimedCrc ^= 1; break;
            case Fault::SizePlusOne: claimedSize += 1; break;
            case Fault::SizeMinusOne: claimedSize -= 1; break;
            case Fault::Encrypted: flags |= 0x0001; break;
            case Fault::Method: method = 12; break;
            case Fault::TwoSizes: claimedPacked += 1; break;
            case Fault::TooLarge: claimedSize = ui::kMaxZipEntrySize + 1 + size; break;
            // Flips one bit of the last character, such as 'a' to 'A', in the local header only;
            // the name must not be empty.
            case Fault::LocalName: localName.back() ^= 0x20; break;
        }
        // A stored entry's two sizes must agree, so a size fault moves both: 10 bytes with
        // SizePlusOne claim 11 and 11. TwoSizes is left out to keep its mismatch, 11 packed
        // against 10.
        if (!e.deflate && e.fault != Fault::TwoSizes) claimedPacked = claimedSize;

        // Counted from the start of the output, junk included: after 100 bytes of junk the first
        // entry's offset is 100.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, method);
        Put32(out, 0);  // time and date
        // With a descriptor these three fields are zero and the true values follow the body; flag
        // bit 3 announces that.
        Put32(out, e.descriptor ? 0 : crc);
        Put32(out, e.descriptor ? 0 : packed);
        Put32(out, e.descriptor ? 0 : size);
        Put16(out, static_cast<uint32_t>(localName.size()));
        Put16(out, static_cast<uint32_t>(e.localExtra.size()));
        PutBytes(out, localName);
        PutBytes(out, e.localExtra);
        PutBytes(out, body);
        if (e.descriptor) {
            Put32(out, 0x08074B50);
            Put32(out, crc);
            Put32(out, packed);
            Put32(out, size);
        }

        Put32(central, 0x02014B50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, flags);
        Put16(central, method);
        Put32(central, 0);
        Put32(central, claimedCrc);
        Put32(central, claimedPacked);
        Put32(central, claimedSize);
        Put16(central, static_cast<uint32_t>(e.name.size()));
        Put16(central, static_cast<uint32_t>(e.centralExtra.size()));
        Put16(central, static_cast<uint32_t>(e.comment.size()));
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        PutBytes(central, e.name);
        PutBytes(central, e.centralExtra);
        PutBytes(central, e.comment);
    }
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    w.endRecord = out.size();
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, cdOffset);
    Put16(out, static_cast<uint32_t>(comment.size()));
    PutBytes(out, comment);
    return w;
}

}  // namespace zandor::fuzz
