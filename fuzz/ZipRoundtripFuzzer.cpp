// ZipArchive on archives this target writes itself from a plan the input spells out: entry
// names and contents, stored or deflated with any zlib setting, data descriptors, extra fields,
// comments, bytes before the archive, and single faults on purpose. The expectation is then
// known exactly: an archive whose names are all bare and distinct opens and gives back every
// entry's bytes unchanged; each planted fault is refused where the reader's header says.
//
// The plan, read from the front (missing bytes read as 0):
//   mode: 0xFF: many empty entries around the entry limit, next byte picks the count;
//         otherwise bits 0-2 the entry count, bit 3 junk before the archive, bit 4 a comment.
//   [junk: length byte, bytes]
//   per entry: control byte: bit 0 deflate, 1 data descriptor, 2 UTF-8 flag, 3 extra fields,
//     4 a fault (byte follows), 5 an entry comment, 6 the previous entry's name, 7 repeated
//     content (byte follows); [deflate: level/strategy byte, window/memory byte];
//     [name: length byte, bytes]; content: 16-bit length, bytes; [repeat byte];
//     [extras: lengths byte (low nibble local, high central), bytes]; [comment: length, bytes]
//   [comment: length byte, bytes]
#include <zlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZipChecks.h"
#include "ZipWriter.h"
#include "ui/ZipArchive.h"

namespace {

using namespace zandor;
using fuzz::Fault;
using fuzz::kFaults;
using Entry = fuzz::ZipEntryPlan;

class Plan {
public:
    Plan(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(size_t count) {
        count = std::min(count, m_size - m_at);
        std::string out(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += count;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::vector<Entry> ReadEntries(Plan& plan, int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e;
        const uint8_t control = plan.Byte();
        e.deflate = control & 0x01;
        e.descriptor = control & 0x02;
        e.utf8 = control & 0x04;
        if (control & 0x10) e.fault = static_cast<Fault>(1 + plan.Byte() % kFaults);
        if (e.deflate) {
            const uint8_t a = plan.Byte(), b = plan.Byte();
            e.level = a % 10;
            e.strategy = a / 10 % 5;  // default, filtered, Huffman only, RLE, fixed
            e.windowBits = 9 + b % 7;
            e.memLevel = 1 + b / 7 % 9;
        }
        if ((control & 0x40) && !entries.empty()) {
            e.name = entries.back().name;
        } else {
            e.name = plan.Bytes(plan.Byte() % 33);
        }
        const size_t length = (plan.Byte() | plan.Byte() << 8) % 1025;
        e.content = plan.Bytes(length);
        if (control & 0x80) {
            const int times = 1 + plan.Byte() % 64;
            const std::string once = e.content;
            for (int t = 1; t < times; ++t) e.content += once;
        }
        if (control & 0x08) {
            const uint8_t lengths = plan.Byte();
            e.localExtra = plan.Bytes(lengths & 15);
            e.centralExtra = plan.Bytes(lengths >> 4);
        }
        if (control & 0x20) e.comment = plan.Bytes(plan.Byte() % 32);
        // Faults that need a byte to change or a size to shrink.
        if (e.fault == Fault::SizeMinusOne && e.content.empty()) e.fault = Fault::None;
        if (e.fault == Fault::LocalName && e.name.empty()) e.fault = Fault::None;
        entries.push_back(std::move(e));
    }
    return entries;
}

// The many-entries mode: the entry limit holds exactly, neither one early nor one late. The
// nine archives are written once: writing thousands of entries would dwarf the reading.
std::string LimitName(size_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "e%05zx", i);
    return name;
}

void CheckEntryLimit(uint8_t pick) {
    static std::vector<uint8_t> archives[9];
    const size_t count = ui::kMaxZipEntries - 4 + pick % 9;
    std::vector<uint8_t>& bytes = archives[pick % 9];
    if (bytes.empty()) {
        std::vector<Entry> entries(count);
        for (size_t i = 0; i < count; ++i) entries[i].name = LimitName(i);
        bytes = fuzz::WriteZip({}, entries, {}).bytes;
    }
    std::string error;
    const auto zip = ui::ZipArchive::Open(bytes.data(), bytes.size(), &error);
    FUZZ_CHECK(zip.has_value() == (count <= ui::kMaxZipEntries));
    if (!zip) {
        FUZZ_CHECK(error.find("entries") != std::string::npos);
        return;
    }
    FUZZ_CHECK(zip->Entries().size() == count);
    // A few entries, not all: reading thousands would make this mode the fuzzer's whole day.
    for (size_t i : {size_t{0}, count / 2, count - 1}) {
        const auto read = zip->Read(LimitName(i));
        FUZZ_CHECK(zip->Find(LimitName(i)) && read && read->empty());
    }
}

// The message the reader's first complaint, in central directory order, must carry.
const char* FirstFault(const std::vector<Entry>& entries) {
    if (entries.size() > ui::kMaxZipEntries) return "entries";
    for (const Entry& e : entries) {
        if (!fuzz::IsBareZipName(e.name)) return "name";
        if (e.fault == Fault::Encrypted) return "encrypted";
        if (e.fault == Fault::Method) return "method";
        if (e.fault == Fault::TooLarge) return "16 MiB";
        if (e.fault == Fault::TwoSizes && !e.deflate) return "sizes";
    }
    std::set<std::string> names;
    for (const Entry& e : entries) {
        if (!names.insert(e.name).second) return "twice";
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Plan plan(data, size);
    const uint8_t mode = plan.Byte();
    if (mode == 0xFF) {
        CheckEntryLimit(plan.Byte());
        return 0;
    }
    std::string junk, comment;
    if (mode & 0x08) junk = plan.Bytes(plan.Byte());
    const std::vector<Entry> entries = ReadEntries(plan, mode & 7);
    if (mode & 0x10) comment = plan.Bytes(plan.Byte());

    const fuzz::WrittenZip w = fuzz::WriteZip(junk, entries, comment);
    const uint8_t* bytes = w.bytes.data();
    std::string error;
    const auto zip = ui::ZipArchive::Open(bytes, w.bytes.size(), &error);
    if (zip) fuzz::CheckOpenedZip(bytes, w.bytes.size(), *zip);

    // A comment can hold a second, later end record, and the tail of the directory a zip64
    // locator's signature: the format itself is ambiguous then, so expect nothing.
    if (fuzz::FindZipEndRecord(bytes, w.bytes.size()) != w.endRecord) return 0;
    if (w.endRecord >= 20 && fuzz::ZipLe32(bytes + w.endRecord - 20) == 0x07064B50) return 0;

    const char* fault = FirstFault(entries);
    FUZZ_CHECK(zip.has_value() == (fault == nullptr));
    if (!zip) {
        FUZZ_CHECK(error.find(fault) != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(zip->Entries().size() == entries.size());
    for (const Entry& e : entries) {
        const ui::ZipArchive::Entry* found = zip->Find(e.name);
        FUZZ_CHECK(found && found->name == e.name);
        FUZZ_CHECK(found->method == (e.deflate ? 8 : 0));
        const auto read = zip->Read(e.name);
        const bool sizeFault = e.fault == Fault::SizePlusOne || e.fault == Fault::SizeMinusOne;
        if (!sizeFault) FUZZ_CHECK(found->size == e.content.size());
        if (e.fault != Fault::Crc) FUZZ_CHECK(found->crc == fuzz::Crc32(e.content));
        switch (e.fault) {
            case Fault::None:
            case Fault::TwoSizes:  // only a deflated entry gets here: the stream ends itself
                FUZZ_CHECK(read && std::string(read->begin(), read->end()) == e.content);
                break;
            case Fault::Crc:
            case Fault::LocalName: FUZZ_CHECK(!read); break;
            case Fault::SizePlusOne:
            case Fault::SizeMinusOne:
                // Stored, a changed size reads another run of bytes that the CRC would have
                // to reject; CheckOpenedZip already compared that with the format.
                if (e.deflate) FUZZ_CHECK(!read);
                break;
            case Fault::Encrypted:
            case Fault::Method:
            case Fault::TooLarge: FUZZ_CHECK(false); break;  // Open had to refuse these
        }
    }
    return 0;
}
