// White-box: the registry reads of the machine identity, on values the test puts in place.
#include "stats/MachineIdentity.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "RegistryScope.h"
#include "frame/Text.h"

using statstest::RegistryValueScope;

namespace {

// These paths have to name the keys that the tested functions read; otherwise the cases would
// arrange values that nobody looks at.
const wchar_t PRODUCT_KEY[] = L"SOFTWARE\\Harrowfield\\Roziduri";
const wchar_t SYSTEM_KEY[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// The field holds 260 units with the terminator. A text of 259 fills it exactly at 520 bytes. 260
// units without a terminator are also 520 bytes, so they are read, but the last unit gives way to
// the terminator and 259 remain. 300 units need 602 bytes and give no value at all.
TEST(ReadProductInstallTime, ReadsAStringValueAndAlwaysEndsItInsideItsField) {
    // The host appends a terminator that follows the counted bytes: "X" stands after them instead.
    const std::wstring unterminated4 = L"2024X";
    const std::wstring units259(259, L'7');
    const std::wstring units260 = std::wstring(260, L'8') + L"X";
    const std::wstring units300(300, L'9');
    const struct {
        const char* name;
        std::function<void(RegistryValueScope&)> arrange;
        std::optional<std::u16string> want;
    } kCases[] = {
        {"key missing", [](RegistryValueScope& r) { r.RemoveKey(); }, std::nullopt},
        {"value missing", [](RegistryValueScope& r) { r.SetText(L"x"); r.Remove(); }, std::nullopt},
        {"string", [](RegistryValueScope& r) { r.SetText(L"20240102030405"); }, u"20240102030405"},
        {"string without terminator", [&](RegistryValueScope& r) { r.Set(REG_SZ, unterminated4.data(), 8); },
         u"2024"},
        {"number", [](RegistryValueScope& r) { r.SetNumber(20240102); }, std::nullopt},
        {"259 units fill the field", [&](RegistryValueScope& r) { r.SetText(units259); },
         std::u16string(259, u'7')},
        {"260 units without terminator are cut",
         [&](RegistryValueScope& r) { r.Set(REG_SZ, units260.data(), 520); }, std::u16string(259, u'8')},
        {"300 units do not fit", [&](RegistryValueScope& r) { r.SetText(units300); }, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, before arrange changes anything, so its destructor puts the
        // registry back before the next case starts.
        RegistryValueScope value(PRODUCT_KEY, L"InstallTime", 0);
        c.arrange(value);
        EXPECT_EQ(zandor::ReadProductInstallTime(), c.want);
    }
}

// The same instant through kernel32's time-zone conversion, a route apart from the C run-time's.
std::u16string LocalStampOf(DWORD seconds) {
    // FILETIME counts steps of 100 ns from 1601, and 11644473600 is the number of seconds from
    // there to 1970. The sum is made in 64 bits, as it would overflow a DWORD.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{}, local{};
    FileTimeToSystemTime(&utc, &universal);
    // A null time zone means the one now active on the machine.
    SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute, local.wSecond);
    return zandor::FromUtf8(text);
}

// A missing, zero or oversized value ends as second 0, shown in local time: 19700101080000 in a
// zone eight hours ahead of UTC. The registry type does not matter as long as the data fits four
// bytes; the text case takes 22 with its terminator.
TEST(QuerySystemInstallDate, ConvertsInstallDateToLocalTimeAndFallsBackToTheEpoch) {
    // 14 November 2023, 22:13:20 UTC.
    const DWORD november2023 = 1700000000;
    const struct {
        const char* name;
        std::function<void(RegistryValueScope&)> arrange;
        DWORD seconds;
    } kCases[] = {
        {"missing", [](RegistryValueScope& r) { r.Remove(); }, 0},
        {"zero", [](RegistryValueScope& r) { r.SetNumber(0); }, 0},
        {"number", [&](RegistryValueScope& r) { r.SetNumber(november2023); }, november2023},
        {"four bytes of another type", [&](RegistryValueScope& r) { r.Set(REG_BINARY, &november2023, 4); },
         november2023},
        {"text does not fit four bytes", [](RegistryValueScope& r) { r.SetText(L"1700000000"); }, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RegistryValueScope value(SYSTEM_KEY, L"InstallDate", KEY_WOW64_64KEY);
        c.arrange(value);
        const std::u16string stamp = zandor::QuerySystemInstallDate();
        EXPECT_EQ(stamp, LocalStampOf(c.seconds));
        EXPECT_EQ(stamp.size(), 14u);
    }
}

}  // namespace
