/*
 * Checks the zip reader at its two stages: Open, which goes through the end record and the central
 * directory, and Read, which finds one entry and unpacks it. One archive is a fixed byte array
 * from another writer; the others come from BuildZip, whose FixtureEntry can put a false size,
 * CRC, flag or method into the headers. The stage that notices a fault is part of what is tested:
 * bad names, flags, methods and size claims already fail Open, while wrong checksums, wrong stream
 * lengths and a mismatched local header pass Open and fail Read. The fault tables also look for a
 * fragment of the error text, so that a refusal for another reason does not count.
 */
#include "ui/ZipArchive.h"

#include <gtest/gtest.h>

#include "ZipFixture.h"

namespace zandor::ui {
namespace {

using test::BuildZip;
using test::FixtureEntry;

// By Python's zipfile: a.txt stored, b.xml deflated, empty deflated with no bytes.
const uint8_t kPythonZip[] = {
    0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x50, 0x86, 0xa6,
    0x10, 0x36, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x61, 0x2e,
    0x74, 0x78, 0x74, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x21, 0x50, 0x3d, 0x6f, 0x81, 0x30, 0x1b, 0x00, 0x00, 0x00, 0x42, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x62, 0x2e, 0x78, 0x6d, 0x6c, 0xb3, 0x09, 0xcf, 0xcc, 0x4b,
    0xc9, 0x2f, 0x57, 0x28, 0xce, 0xac, 0x4a, 0xb5, 0x55, 0x32, 0x34, 0xd0, 0x31, 0x32, 0x50, 0xd2,
    0xb7, 0xb3, 0x21, 0x41, 0x14, 0x00, 0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x21, 0x50, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x05, 0x00, 0x00, 0x00, 0x65, 0x6d, 0x70, 0x74, 0x79, 0x03, 0x00, 0x50, 0x4b, 0x01, 0x02, 0x14,
    0x03, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x50, 0x86, 0xa6, 0x10, 0x36, 0x05,
    0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x61, 0x2e, 0x74, 0x78, 0x74, 0x50, 0x4b,
    0x01, 0x02, 0x14, 0x03, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x21, 0x50, 0x3d, 0x6f,
    0x81, 0x30, 0x1b, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x28, 0x00, 0x00, 0x00, 0x62, 0x2e, 0x78, 0x6d,
    0x6c, 0x50, 0x4b, 0x01, 0x02, 0x14, 0x03, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x21,
    0x50, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x66, 0x00, 0x00, 0x00, 0x65,
    0x6d, 0x70, 0x74, 0x79, 0x50, 0x4b, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00,
    0x99, 0x00, 0x00, 0x00, 0x8b, 0x00, 0x00, 0x00, 0x00, 0x00};

// The iterator range sets the length, so zero bytes are kept and an empty vector gives an empty
// string.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(ZipArchive, ReadsStoredDeflatedAndEmptyEntriesOfAnArchiveFromAnotherWriter) {
    std::string error;
    auto zip = ZipArchive::Open(kPythonZip, sizeof kPythonZip, &error);
    ASSERT_TRUE(zip) << error;
    ASSERT_EQ(zip->Entries().size(), 3u);
    const struct {
        const char* name;
        std::string want;
    } kCases[] = {
        {"a.txt", "hello"},
        {"b.xml", "<Window size=\"10,20\"/><Window size=\"10,20\"/><Window size=\"10,20\"/>"},
        {"empty", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // For "empty" this must be a value holding no bytes. A result without a value means
        // failure, so success is asserted before the contents are compared.
        auto bytes = zip->Read(c.name, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(AsText(*bytes), c.want);
    }
    EXPECT_EQ(zip->Find("A.TXT"), nullptr);  // names are exact
    EXPECT_FALSE(zip->Read("missing"));
}

TEST(ZipArchive, EveryTruncationFailsCleanly) {
    // `cut` is the number of bytes kept, from none up to all but the last one. The end record
    // closes the array, so each cut damages or removes it.
    for (size_t cut = 0; cut < sizeof kPythonZip; ++cut) {
        SCOPED_TRACE(cut);
        // A vector of exactly `cut` bytes ends where the claimed size ends; a pointer into the
        // full array would leave the rest of the archive readable behind it.
        const std::vector<uint8_t> part(kPythonZip, kPythonZip + cut);
        auto zip = ZipArchive::Open(part.data(), part.size());
        // Cutting the end record away leaves nothing to open; no cut can yield wrong bytes.
        EXPECT_FALSE(zip);
    }
}

// Open has to accept these archives, because the headers are consistent in themselves and only
// unpacking the data shows the fault.
TEST(ZipArchive, DamagedDataIsRefusedWhenTheEntryIsRead) {
    const struct {
        const char* fault;
        // The values are in field order: name, data, deflate, flags, method, claimedSize, crc.
        // Empty braces leave an optional unset, and BuildZip then writes the true value. With 5u
        // the header claims 5 bytes for a stream that unpacks to the 17 of "hello hello hello";
        // with 50u it claims more than the 5 bytes of "hello".
        FixtureEntry entry;
    } kCases[] = {
        {"wrong CRC, stored", {"a", "hello", false, 0, {}, {}, 0x12345678}},
        {"wrong CRC, deflated", {"a", "hello hello hello", true, 0, {}, {}, 0x12345678}},
        {"deflate data longer than claimed", {"a", "hello hello hello", true, 0, {}, 5u, {}}},
        {"deflate data shorter than claimed", {"a", "hello", true, 0, {}, 50u, {}}},
        // About 32 KiB of deflate data: only the claimed kilobyte and one byte are inflated.
        {"zip bomb: twice the limit, claiming 1 KiB",
         {"a", std::string(2 * kMaxZipEntrySize, ' '), true, 0, {}, 1024u, {}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        const auto bytes = BuildZip({c.entry});
        std::string error;
        auto zip = ZipArchive::Open(bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(zip) << error;
        EXPECT_FALSE(zip->Read("a", &error));
        // The message has to name the entry, in double quotes.
        EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
    }
}

// The deflate data ends with its final block: a compressed size that cuts it off loses that
// end, one that runs on into the next header only adds bytes the stream never reads.
TEST(ZipArchive, CompressedSizeThatCutsTheStreamIsRefused) {
    const std::string text = "<Window size=\"10,20\"/><Window size=\"10,20\"/>";
    const struct {
        const char* fault;
        // Changes the size in the headers only; the body is written whole in each case.
        int packedDelta;
        bool reads;
    } kCases[] = {
        {"as written", 0, true},
        {"one byte short", -1, false},
        {"three bytes short", -3, false},
        {"four bytes into the next header", 4, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        FixtureEntry entry{"a", text};
        entry.packedDelta = c.packedDelta;
        // The second entry gives the +4 case something to run into: the first four bytes of b's
        // local header, directly behind a's data.
        const auto bytes = BuildZip({entry, {"b", "second"}});
        std::string error;
        auto zip = ZipArchive::Open(bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(zip) << error;
        const auto read = zip->Read("a", &error);
        EXPECT_EQ(read.has_value(), c.reads) << error;
        if (read) EXPECT_EQ(AsText(*read), text);
        // Refusing a must not affect b. Its offset is the position where BuildZip really wrote it,
        // so a's false size does not shift it.
        EXPECT_TRUE(zip->Read("b"));
    }
}

// One bad entry refuses the whole archive at Open, even though a good entry comes before it. In
// the method case the body is still ordinary deflate data; the number 12 in the headers is enough.
// The stored case claims 9 bytes where 1 is stored, and without compression both sizes must agree.
TEST(ZipArchive, HostileEntriesMakeTheArchiveUnreadable) {
    const struct {
        const char* fault;
        FixtureEntry entry;
        // A fragment the error must contain, to tell the reasons for refusal apart: 0xFFFFFFFF is
        // reported as a zip64 marker, while 0xFFFFFFFE is a plain size over the limit.
        const char* inError;
    } kCases[] = {
        {"folder in the name", {"skin/a.png", "x"}, "name"},
        {"backslash folder", {"skin\\a.png", "x"}, "name"},
        {"parent reference", {"..a.png", "x"}, "name"},
        {"absolute name", {"/a.png", "x"}, "name"},
        {"drive name", {"C:a.png", "x"}, "name"},
        {"empty name", {"", "x"}, "name"},
        {"folder entry", {"skin/", ""}, "name"},
        {"encrypted", {"a.png", "x", true, 0x0001}, "encrypted"},
        {"strong encryption", {"a.png", "x", true, 0x0040}, "encrypted"},
        {"bzip2 method", {"a.png", "x", true, 0, 12}, "method"},
        {"claims 16 MiB and one byte", {"a.png", "x", true, 0, {}, (16u << 20) + 1, {}}, "16 MiB"},
        {"claims 4 GiB", {"a.png", "x", true, 0, {}, 0xFFFFFFFEu, {}}, "16 MiB"},
        {"zip64 size marker", {"a.png", "x", true, 0, {}, 0xFFFFFFFFu, {}}, "zip64"},
        {"stored with two sizes", {"a.png", "x", false, 0, {}, 9u, {}}, "sizes"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        const auto bytes = BuildZip({{"good.xml", "<Window/>"}, c.entry});
        std::string error;
        EXPECT_FALSE(ZipArchive::Open(bytes.data(), bytes.size(), &error));
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    }
}

TEST(ZipArchive, AnEntryOfExactlyTheLimitIsRead) {
    // 16u << 20 is 16777216 bytes, the largest size accepted. The table of refused entries has the
    // same size plus one, so the two tests together fix the limit as inclusive.
    const std::string big(16u << 20, 'z');
    const auto bytes = BuildZip({{"big", big}});
    auto zip = ZipArchive::Open(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    auto read = zip->Read("big");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), big.size());
}

// Two entries with `cut` bytes taken from the end of the central directory; the end record
// keeps its size, or shrinks it by as much.
std::vector<uint8_t> CutCentralDirectory(size_t cut, bool shrinkSize) {
    auto bytes = BuildZip({{"a", "x"}, {"b", "y"}});
    // BuildZip writes no archive comment, so the end record is exactly the last 22 bytes.
    const size_t endRecord = bytes.size() - 22;
    bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(endRecord - cut),
                bytes.begin() + static_cast<ptrdiff_t>(endRecord));
    if (shrinkSize) {
        // The size of the central directory is at offset 12 of the end record, after the signature
        // and four 16-bit fields. The position is taken again from the shortened vector because
        // the erase moved the record.
        uint8_t* size = &bytes[bytes.size() - 22 + 12];
        // Two bytes are enough, as the directory is small: two records of 46 bytes plus a
        // one-letter name make 94. Cutting 10 leaves 84, so after the first 47 only 37 remain, too
        // few for the fixed part of entry 1, counted from 0. With the size left at 94, the
        // directory would run into the end record instead.
        const uint32_t cdSize = static_cast<uint32_t>(size[0] | size[1] << 8) - static_cast<uint32_t>(cut);
        size[0] = static_cast<uint8_t>(cdSize);
        size[1] = static_cast<uint8_t>(cdSize >> 8);
    }
    return bytes;
}

// Faults of the archive as a whole, found before any entry is read. The empty case passes size 0
// and possibly a null pointer, since an empty vector may return one.
TEST(ZipArchive, ArchiveLevelFaultsAreRefused) {
    const struct {
        const char* fault;
        std::vector<uint8_t> bytes;
        const char* inError;
    } kCases[] = {
        {"empty", {}, "short"},
        {"not a zip", std::vector<uint8_t>(100, 'x'), "end of central directory"},
        {"zip64 locator", BuildZip({{"a", "x"}}, {true, {}}), "zip64"},
        {"zip64 entry count", BuildZip({{"a", "x"}}, {false, 0xFFFF}), "zip64"},
        {"more entries claimed than stored", BuildZip({{"a", "x"}}, {false, 3}), "truncated"},
        {"duplicate names", BuildZip({{"a", "x"}, {"a", "y"}}), "twice"},
        {"central directory cut, end record as it was", CutCentralDirectory(10, false), "outside"},
        {"central directory cut, end record's size too", CutCentralDirectory(10, true),
         "truncated at entry 1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        std::string error;
        EXPECT_FALSE(ZipArchive::Open(c.bytes.data(), c.bytes.size(), &error));
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    }
}

TEST(ZipArchive, LocalHeaderThatNamesAnotherEntryIsRefused) {
    // A single entry, so its local header starts at offset 0.
    auto bytes = BuildZip({{"a.png", "x", false}});
    // The fixed part of a local header is 30 bytes and the name follows it. The central directory
    // still says "a.png", so the lookup succeeds and only the comparison with the local header can
    // fail.
    bytes[30] = 'b';  // the local header's copy of the name
    auto zip = ZipArchive::Open(bytes.data(), bytes.size());
    // Open does not compare the local names; that is left to Read.
    ASSERT_TRUE(zip);
    std::string error;
    EXPECT_FALSE(zip->Read("a.png", &error));
    EXPECT_NE(error.find("another entry"), std::string::npos) << error;
}

}  // namespace
}  // namespace zandor::ui
