/*
 * Reads the values that describe the machine and its installation: an adapter address through
 * NetBIOS, a disk id through the SMART driver requests, install times from the registry and the
 * clock. QueryDiskId does not return the id but leaves it in the process-wide g_diskId, from which
 * DiskIdField copies it, so a query has to come before the read. The other queries keep no state
 * between calls.
 */
#include "stats/MachineIdentity.h"

#include <windows.h>
#include <nb30.h>
#include <winioctl.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "frame/Handles.h"
#include "frame/ProductProfile.h"
#include "frame/Wide.h"
#include "stats/DiskIdentify.h"
#include "stats/MacAddress.h"
#include "stats/TimeStamp.h"

namespace zandor {
namespace {

constexpr size_t FIELD_UNITS = 260;

// A key that is missing or refused comes back empty, which the callers test as a condition.
UniqueKey OpenKey(const wchar_t* path, REGSAM access) {
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access, key.put()) != ERROR_SUCCESS) return {};
    return key;
}

// Constant-initialised, so it is empty at load and has no destructor to run at unload.
struct DiskIdStore {
    char16_t text[FIELD_UNITS];
};
DiskIdStore g_diskId{};

void SetDiskIdField(std::u16string_view text) {
    // At most 259 units are taken so that the terminator fits; DiskIdField finds the end of the
    // text by it.
    const size_t length = text.size() < FIELD_UNITS - 1 ? text.size() : FIELD_UNITS - 1;
    std::memcpy(g_diskId.text, text.data(), length * sizeof(char16_t));
    g_diskId.text[length] = u'\0';
}

// The adapter status and room for 30 names.
struct AdapterStatusBuffer {
    ADAPTER_STATUS status;
    NAME_BUFFER names[30];
};
// 60 bytes of status and 30 names of 18 bytes make 60 + 540 = 600. Padding between the two would
// shift the names away from where NetBIOS writes them.
static_assert(sizeof(AdapterStatusBuffer) == 600, "the status request's result buffer");

}  // namespace

std::optional<std::u16string> QueryMacAddress() {
    NCB block{};
    LANA_ENUM lanas{};
    block.ncb_command = NCBENUM;
    block.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
    block.ncb_length = sizeof lanas;
    if (Netbios(&block) != NRC_GOODRET) return std::nullopt;

    if (lanas.length > 0) {
        bool reset = false;
        for (UCHAR i = 0; i < lanas.length && !reset; ++i) {
            block.ncb_command = NCBRESET;
            block.ncb_lana_num = lanas.lana[i];
            // The first adapter that resets ends the loop; the query is given up when none of them
            // does.
            reset = Netbios(&block) == NRC_GOODRET;
        }
        if (!reset) return std::nullopt;
    }

    // Always the first LANA of the list, whichever reset succeeded.
    AdapterStatusBuffer adapter{};
    // Clears what the enumeration and the resets left in the block before it carries another
    // command.
    block = NCB{};
    block.ncb_command = NCBASTAT;
    block.ncb_lana_num = lanas.lana[0];
    block.ncb_callname[0] = '*';  // the rest stays zero, not blanks
    block.ncb_buffer = reinterpret_cast<PUCHAR>(&adapter);
    block.ncb_length = sizeof adapter;
    if (Netbios(&block) != NRC_GOODRET) return std::nullopt;

    std::array<uint8_t, MAC_ADDRESS_SIZE> address{};
    std::memcpy(address.data(), adapter.status.adapter_address, address.size());
    return FormatMacAddress(address);
}

bool QueryDiskId() {
    // The SMART control codes require a handle with read and write access, though nothing is
    // written to the disk. An account that may not open the drive this way ends with false.
    const UniqueFile drive(CreateFileW(L"\\\\.\\PHYSICALDRIVE0", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
    if (!drive) return false;

    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    if (!DeviceIoControl(drive.get(), SMART_GET_VERSION, nullptr, 0, &version, sizeof version, &returned,
                         nullptr)) {
        // True says that the drive was opened, not that an id was stored.
        return true;
    }

    SENDCMDINPARAMS command{};
    // Bit 4 of the map marks the first device as ATAPI, which answers IDENTIFY PACKET DEVICE
    // (0xA1) instead of IDENTIFY DEVICE (0xEC).
    command.irDriveRegs.bCommandReg = (version.bIDEDeviceMap & 0x10) ? 0xA1 : 0xEC;
    // The structure ends in a one-byte placeholder array where the 512 data bytes really start, so
    // the offset is used and not the size.
    constexpr DWORD DATA_OFFSET = offsetof(SENDCMDOUTPARAMS, bBuffer);
    std::array<uint8_t, DATA_OFFSET + IDENTIFY_DATA_SIZE> reply{};
    returned = 0;
    const BOOL identified =
        DeviceIoControl(drive.get(), SMART_RCV_DRIVE_DATA, &command, sizeof command - 1, reply.data(),
                        static_cast<DWORD>(reply.size()), &returned, nullptr);
    // Identify data that did not fully arrive are undefined: never copied.
    if (!identified || returned < reply.size()) return true;

    std::array<uint8_t, IDENTIFY_DATA_SIZE> identify{};
    std::memcpy(identify.data(), reply.data() + DATA_OFFSET, identify.size());
    SetDiskIdField(DiskIdFromIdentifyData(identify));
    return true;
}

std::u16string DiskIdField() {
    return std::u16string(g_diskId.text);
}

std::u16string QuerySystemInstallDate() {
    DWORD seconds = 0;
    // The 64-bit view is named because a 32-bit process would otherwise be redirected to its own
    // copy of the key.
    if (const UniqueKey key = OpenKey(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                      KEY_QUERY_VALUE | KEY_WOW64_64KEY)) {
        DWORD value = 0;
        DWORD size = sizeof value;
        // The type is not looked at; a value of any other size than four bytes reads as unrecorded.
        if (RegQueryValueExW(key.get(), L"InstallDate", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            size == sizeof value) {
            seconds = value;
        }
    }
    std::tm local{};
    // Widened from an unsigned value, so times from 0x80000000 on, in 2038 and later, stay
    // positive.
    __time64_t time = seconds;
    if (_localtime64_s(&local, &time) != 0) {
        time = 0;
        _localtime64_s(&local, &time);
    }
    return SystemInstallDateStamp(CivilTimeFromTm(local));
}

std::u16string FormatLocalTimeStamp() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return ProductInstallTimeStamp(
        {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

std::optional<std::u16string> ReadProductInstallTime() {
    // The empty wide literal in front makes the profile's narrow literal part of one wide string.
    const UniqueKey key = OpenKey(L"" ZANDOR_PROFILE_INSTALL_TIME_KEY, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    std::array<wchar_t, FIELD_UNITS> field{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(field.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), L"InstallTime", nullptr, &type, reinterpret_cast<BYTE*>(field.data()),
                         &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // A value stored without its terminator, or filling the field, still ends inside it.
    field[FIELD_UNITS - 1] = L'\0';
    // The size comes back in bytes: 14 digits stored without a terminator give 28, so units is 14
    // and the zero lands right behind them. A full field gives 260 and is held to 259.
    const size_t units = size / sizeof(wchar_t) < FIELD_UNITS ? size / sizeof(wchar_t) : FIELD_UNITS - 1;
    field[units] = L'\0';
    return std::u16string(FromWide(field.data()));
}

}  // namespace zandor
