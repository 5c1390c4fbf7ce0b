/*
 * Walks a snapshot of the running processes and returns the id of the first one whose file name
 * matches the viewer's. A snapshot that cannot be taken gives 0, just as no match does.
 */
#include "shell/Viewer.h"

#include <tlhelp32.h>

#include "frame/Handles.h"
#include "frame/ProductProfile.h"

namespace zandor {
namespace {

constexpr wchar_t VIEWER_EXECUTABLE[] = L"" ZANDOR_PROFILE_VIEWER;

}  // namespace

DWORD FindRunningViewer() {
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         entry.dwSize = sizeof(entry), more = Process32NextW(snapshot.get(), &entry)) {
        if (CompareStringOrdinal(entry.szExeFile, -1, VIEWER_EXECUTABLE, -1, TRUE) == CSTR_EQUAL) {
            return entry.th32ProcessID;
        }
    }
    return 0;
}

}  // namespace zandor
