// The 14-digit time stamps of the statistics request.
#pragma once

#include <ctime>
#include <string>

namespace zandor {

// A broken-down time with calendar values: month 1 to 12, year as written (1970).
struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// From the C run-time's form (years since 1900, months from 0).
CivilTime CivilTimeFromTm(const std::tm& tm);

// "%04d%02d%02d%02d%02d%02d" made exactly 14 characters: "0" appended or the rest cut.
std::u16string SystemInstallDateStamp(const CivilTime& time);

// "%4d%02d%02d%02d%02d%02d": the year is space-padded; not forced to any length.
std::u16string ProductInstallTimeStamp(const CivilTime& time);

}  // namespace zandor
