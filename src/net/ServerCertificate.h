// The https server's certificate, checked by the system's chain engine: the same check on
// Windows and under Wine, whose Schannel leaves it undone.
#pragma once

#include <windows.h>

#include <wincrypt.h>

#include <string>

namespace zandor {

// A chain without any error up to a root of the system's stores, for server authentication, in
// its validity period, and issued for `host` (SSL policy). False for any failure to decide.
bool IsTrustedServerCertificate(PCCERT_CONTEXT certificate, const std::u16string& host);

}  // namespace zandor
