/*
 * Pins the text stamps made from a CivilTime, as tables of inputs and exact results. The two
 * stamps differ for unusual years: the system one pads with zeros and is cut at fourteen
 * characters, the product one pads with blanks and keeps a fifteenth. The last test starts from a
 * time_t instead and goes through std::gmtime and CivilTimeFromTm before stamping.
 */
#include "stats/TimeStamp.h"

#include <gtest/gtest.h>

#include <ctime>

#include "frame/Text.h"

namespace zandor {
namespace {

TEST(TimeStamp, SystemInstallDateIsAlwaysFourteenZeroPaddedCharacters) {
    const struct {
        CivilTime time;
        const char16_t* want;
    } kCases[] = {
        {{1970, 1, 1, 8, 0, 0}, u"19700101080000"},
        {{2024, 12, 31, 23, 59, 59}, u"20241231235959"},
        {{999, 2, 3, 4, 5, 6}, u"09990203040506"},
        {{10000, 1, 2, 3, 4, 5}, u"10000010203040"},  // "%04d" gives 15 characters: the last is cut
        {{-1, 1, 1, 0, 0, 0}, u"-0010101000000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.want));
        EXPECT_EQ(SystemInstallDateStamp(c.time), c.want);
    }
}

// Year 999 gives a leading blank, and year 12345 gives fifteen characters that stay uncut.
TEST(TimeStamp, ProductInstallTimePadsTheYearWithBlanks) {
    const struct {
        CivilTime time;
        const char16_t* want;
    } kCases[] = {
        {{2024, 1, 2, 3, 4, 5}, u"20240102030405"},
        {{999, 12, 31, 23, 59, 9}, u" 9991231235909"},
        {{12345, 1, 1, 0, 0, 0}, u"123450101000000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.want));
        EXPECT_EQ(ProductInstallTimeStamp(c.time), c.want);
    }
}

// A tm counts years from 1900 and months from 0, so second 0 arrives as year 70, month 0 and must
// come out as 1970 and 01.
TEST(TimeStamp, TakesCalendarValuesFromTheRunTimeForm) {
    // UTC instants from Python's datetime.utcfromtimestamp; the target's time_t has 32 bits.
    const struct {
        std::time_t seconds;
        const char16_t* want;
    } kCases[] = {{0, u"19700101000000"}, {1700000000, u"20231114221320"}, {2147483647, u"20380119031407"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.want));
        const std::tm* utc = std::gmtime(&c.seconds);
        ASSERT_NE(utc, nullptr);
        EXPECT_EQ(SystemInstallDateStamp(CivilTimeFromTm(*utc)), c.want);
    }
}

}  // namespace
}  // namespace zandor
