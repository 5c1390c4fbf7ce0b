#include "stats/DiskIdentify.h"

#include <gtest/gtest.h>

#include "frame/Text.h"

namespace zandor {
namespace {

// As a drive returns it: ATA puts a pair's first character in the high byte of a little-endian word.
std::array<uint8_t, IDENTIFY_DATA_SIZE> IdentifyWithSerial(std::string_view serial20) {
    std::array<uint8_t, IDENTIFY_DATA_SIZE> data{};
    data.fill('#');  // shows a read outside words 10 to 19
    for (size_t i = 0; i < 20; i += 2) {
        data[20 + i] = static_cast<uint8_t>(serial20[i + 1]);
        data[20 + i + 1] = static_cast<uint8_t>(serial20[i]);
    }
    return data;
}

TEST(DiskIdentify, SerialIsByteSwappedAndTrimmedOfBlanksAtBothEnds) {
    const struct {
        std::string serial;
        std::u16string want;
    } kCases[] = {
        {"12345678901234567890", u"12345678901234567890"},
        {"WD-WCC4N1234567     ", u"WD-WCC4N1234567"},
        {"      S3Z9NB0K123456", u"S3Z9NB0K123456"},
        {"   AB  CD  EF       ", u"AB  CD  EF"},
        {"                    ", u""},
        {std::string("ABC\0EFGHIJKLMNOPQRS", 20), u"ABC"},
        {std::string("\0BCDEFGHIJKLMNOPQRST", 20), u""},
        {std::string(" \xe9\x7f" "B                ", 20), u"\u00e9\u007f" u"B"},
        {"\tTAB\t               ", u"\tTAB\t"},  // only 0x20 is a blank
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.want));
        ASSERT_EQ(c.serial.size(), 20u);
        EXPECT_EQ(DiskIdFromIdentifyData(IdentifyWithSerial(c.serial)), c.want);
    }
}

}  // namespace
}  // namespace zandor
