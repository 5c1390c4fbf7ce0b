/*
 * Tells whether the process token lists the built-in Administrators group, and ends the process
 * after a message when told that it does not. The check copies the token's groups into a buffer
 * and compares each SID with one built for the purpose. A failed system call counts as "not an
 * administrator".
 */
#include "shell/Privileges.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "frame/Handles.h"
#include "frame/HostLanguage.h"
#include "frame/Wide.h"

namespace zandor {
namespace {

using UniqueSid = Unique<PSID, FreeSid>;

// Pointer-aligned storage for TOKEN_GROUPS, sized to what the token reports.
std::vector<DWORD_PTR> ReadTokenGroups(HANDLE token) {
    std::vector<DWORD_PTR> buffer(1024 / sizeof(DWORD_PTR));
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = 0;
        const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(DWORD_PTR));
        if (GetTokenInformation(token, TokenGroups, buffer.data(), size, &needed)) return buffer;
        // Another try makes sense only when the system asks for more room than it was given; any
        // other error ends the search.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= size) return {};
        // Rounded up to whole elements: with 8-byte elements, 1500 bytes become 188 elements, or
        // 1504 bytes.
        buffer.assign((needed + sizeof(DWORD_PTR) - 1) / sizeof(DWORD_PTR), 0);
    }
    return {};
}

}  // namespace

bool IsUserInAdminGroup() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    const std::vector<DWORD_PTR> buffer = ReadTokenGroups(token.get());
    token.reset();
    if (buffer.empty()) return false;

    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    UniqueSid administrators;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  administrators.put())) {
        return false;
    }
    // The SID pointers in the groups point into this same buffer, so it must outlive the loop.
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
        if (EqualSid(groups->Groups[i].Sid, administrators.get())) return true;
    }
    return false;
}

void WarnAndExitUnlessAdmin(bool isAdmin) {
    if (isAdmin) return;
    const LanguageTable& language = HostLanguage();
    MessageBoxW(nullptr, AsWide(Text(language, TextId::AdminMissing)),
                AsWide(Text(language, TextId::AdminTitle)), MB_OK);
    // std::exit does not return and does not unwind the callers' local objects.
    std::exit(0);
}

}  // namespace zandor
