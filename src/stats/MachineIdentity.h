// The machine values of a statistics request, read from Windows.
#pragma once

#include <optional>
#include <string>

namespace zandor {

// The first adapter's address through NetBIOS as "%02X-...", or nothing when NetBIOS fails.
std::optional<std::u16string> QueryMacAddress();

// Rewrites the disk-id field from the first physical disk's identify data. False when the
// drive cannot be opened; the field is left as it was unless both device requests succeed.
bool QueryDiskId();

// The process-wide disk-id field: empty until a disk query succeeds, kept between calls.
std::u16string DiskIdField();

// The system's install date as 14 digits in local time; the epoch when it is not recorded.
std::u16string QuerySystemInstallDate();

// The current local time as "%4d%02d%02d%02d%02d%02d".
std::u16string FormatLocalTimeStamp();

// The product's "InstallTime" value, nothing when its key or value is missing or unreadable.
std::optional<std::u16string> ReadProductInstallTime();

}  // namespace zandor
