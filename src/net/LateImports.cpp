// The system DLLs that only transfers and the machine identity need (sockets, certificates,
// random bytes, NetBIOS) are loaded from the system folder when one of their functions is first
// called, not with the plug-in: most installers never reach a transfer before the wizard shows,
// and the loader would otherwise map them and the DLLs they import on the way to the first
// window. Nothing calling them changes, libcurl included: each function's import slot, the
// pointer that calls through `__imp_` read, is defined here and starts at a stub that loads the
// DLL, stores the real address in the slot and calls it; later calls go straight through.
// tests/dll/check-dll.sh holds the shipped DLL to importing none of these DLLs, so a function
// used later without a line here shows up there.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <bcrypt.h>
#include <nb30.h>
#include <wincrypt.h>

#include <cstddef>

#include "frame/DebugOut.h"
#include "frame/SystemLibrary.h"

namespace zandor {
namespace {

constexpr const wchar_t* kWs2 = L"ws2_32.dll";
constexpr const wchar_t* kCrypt32 = L"crypt32.dll";
constexpr const wchar_t* kBcrypt = L"bcrypt.dll";
constexpr const wchar_t* kNetapi32 = L"netapi32.dll";

void* Resolve(const wchar_t* dll, const char* name) {
    HMODULE module = LoadSystemLibrary(dll);
    if (FARPROC address = module ? GetProcAddress(module, name) : nullptr) {
        return reinterpret_cast<void*>(address);
    }
    // What the loader reports when an import cannot be bound at load time.
    DebugLine(u"a system function cannot be loaded from the system folder");
    RaiseException(module ? STATUS_ENTRYPOINT_NOT_FOUND : STATUS_DLL_NOT_FOUND,
                   EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return nullptr;
}

template <class F>
struct Late;

template <class R, class... A>
struct Late<R(WINAPI*)(A...)> {
    using Function = R(WINAPI*)(A...);
    // The decorated name's suffix: the bytes of arguments the function pops.
    static constexpr std::size_t kArgBytes = (std::size_t{0} + ... + ((sizeof(A) + 3) / 4 * 4));

    template <class Entry>
    static R WINAPI First(A... args) {
        auto address = reinterpret_cast<Function>(Resolve(Entry::kDll, Entry::kName));
        // One aligned pointer store: a thread racing through the stub stores the same value.
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&Entry::Slot()),
                                   reinterpret_cast<void*>(address));
        return address(args...);
    }
};

}  // namespace
}  // namespace zandor

// The slot carries the import's own name, so the linker takes it instead of the import
// library's, and the import library's member (which would add the DLL to the import table) is
// never needed. Beside it the import library's other symbol: the function's decorated name, a
// jump through the slot, for callers whose headers declare it without dllimport. This file is
// compiled without link-time optimisation (net/CMakeLists.txt) so that the linker sees both
// names before it resolves the optimised objects' calls.
#define ZANDOR_LATE(dll, fn, bytes)                                                               \
    extern "C" decltype(&::fn) zandor_late_##fn __asm__("__imp__" #fn "@" #bytes);              \
    static_assert(zandor::Late<decltype(&::fn)>::kArgBytes == bytes, #fn ": argument bytes");    \
    namespace zandor {                                                                            \
    namespace {                                                                                   \
    struct Late_##fn {                                                                            \
        static constexpr const wchar_t* kDll = dll;                                               \
        static constexpr const char* kName = #fn;                                                 \
        static decltype(&::fn)& Slot() { return zandor_late_##fn; }                              \
    };                                                                                            \
    }                                                                                             \
    }                                                                                             \
    decltype(&::fn) zandor_late_##fn =                                                            \
        &zandor::Late<decltype(&::fn)>::First<zandor::Late_##fn>;                                 \
    __asm__(".section .text$zandor_late_" #fn ",\"x\"\n"                                          \
            ".globl _" #fn "@" #bytes "\n"                                                        \
            "_" #fn "@" #bytes ":\n"                                                              \
            "\tjmp *__imp__" #fn "@" #bytes "\n"                                                  \
            ".text\n");

ZANDOR_LATE(kBcrypt, BCryptGenRandom, 16)

ZANDOR_LATE(kNetapi32, Netbios, 4)

ZANDOR_LATE(kCrypt32, CertAddCertificateContextToStore, 16)
ZANDOR_LATE(kCrypt32, CertAddStoreToCollection, 16)
ZANDOR_LATE(kCrypt32, CertCloseStore, 8)
ZANDOR_LATE(kCrypt32, CertCreateCertificateChainEngine, 8)
ZANDOR_LATE(kCrypt32, CertEnumCertificatesInStore, 8)
ZANDOR_LATE(kCrypt32, CertFindCertificateInStore, 24)
ZANDOR_LATE(kCrypt32, CertFindExtension, 12)
ZANDOR_LATE(kCrypt32, CertFreeCertificateChain, 4)
ZANDOR_LATE(kCrypt32, CertFreeCertificateChainEngine, 4)
ZANDOR_LATE(kCrypt32, CertFreeCertificateContext, 4)
ZANDOR_LATE(kCrypt32, CertGetCertificateChain, 32)
ZANDOR_LATE(kCrypt32, CertGetNameStringA, 24)
ZANDOR_LATE(kCrypt32, CertOpenStore, 20)
ZANDOR_LATE(kCrypt32, CertVerifyCertificateChainPolicy, 16)
ZANDOR_LATE(kCrypt32, CryptDecodeObjectEx, 32)
ZANDOR_LATE(kCrypt32, CryptQueryObject, 44)
ZANDOR_LATE(kCrypt32, CryptStringToBinaryA, 28)
ZANDOR_LATE(kCrypt32, PFXImportCertStore, 12)

ZANDOR_LATE(kWs2, __WSAFDIsSet, 8)
ZANDOR_LATE(kWs2, WSACleanup, 0)
ZANDOR_LATE(kWs2, WSACloseEvent, 4)
ZANDOR_LATE(kWs2, WSACreateEvent, 0)
ZANDOR_LATE(kWs2, WSAEnumNetworkEvents, 12)
ZANDOR_LATE(kWs2, WSAEventSelect, 12)
ZANDOR_LATE(kWs2, WSAGetLastError, 0)
ZANDOR_LATE(kWs2, WSAIoctl, 36)
ZANDOR_LATE(kWs2, WSAResetEvent, 4)
ZANDOR_LATE(kWs2, WSASetEvent, 4)
ZANDOR_LATE(kWs2, WSASetLastError, 4)
ZANDOR_LATE(kWs2, WSAStartup, 8)
ZANDOR_LATE(kWs2, WSAWaitForMultipleEvents, 20)
ZANDOR_LATE(kWs2, accept, 12)
ZANDOR_LATE(kWs2, bind, 12)
ZANDOR_LATE(kWs2, closesocket, 4)
ZANDOR_LATE(kWs2, connect, 12)
ZANDOR_LATE(kWs2, freeaddrinfo, 4)
ZANDOR_LATE(kWs2, getaddrinfo, 16)
ZANDOR_LATE(kWs2, getpeername, 12)
ZANDOR_LATE(kWs2, getsockname, 12)
ZANDOR_LATE(kWs2, getsockopt, 20)
ZANDOR_LATE(kWs2, htonl, 4)
ZANDOR_LATE(kWs2, htons, 4)
ZANDOR_LATE(kWs2, ioctlsocket, 12)
ZANDOR_LATE(kWs2, listen, 8)
ZANDOR_LATE(kWs2, ntohs, 4)
ZANDOR_LATE(kWs2, recv, 16)
ZANDOR_LATE(kWs2, select, 20)
ZANDOR_LATE(kWs2, send, 16)
ZANDOR_LATE(kWs2, setsockopt, 20)
ZANDOR_LATE(kWs2, socket, 12)

