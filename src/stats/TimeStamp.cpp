/*
 * Formats calendar fields as digits: 5 March 2024, 07:08:09 gives "20240305070809" from both stamp
 * functions. They differ for other year lengths, as year 970 starts with "0970" in one and " 970"
 * in the other.
 */
#include "stats/TimeStamp.h"

#include <cstdio>

#include "frame/Text.h"

namespace zandor {
namespace {

constexpr size_t STAMP_SIZE = 14;

// Six ints of at most 11 characters each always fit.
std::u16string Format(const char* format, const CivilTime& t) {
    char text[80];
    std::snprintf(text, sizeof text, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return FromUtf8(text);
}

}  // namespace

CivilTime CivilTimeFromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::u16string SystemInstallDateStamp(const CivilTime& time) {
    std::u16string stamp = Format("%04d%02d%02d%02d%02d%02d", time);
    // A five-digit year makes 15 characters and loses the last digit of the seconds.
    stamp.resize(STAMP_SIZE, u'0');
    return stamp;
}

std::u16string ProductInstallTimeStamp(const CivilTime& time) {
    return Format("%4d%02d%02d%02d%02d%02d", time);
}

}  // namespace zandor
