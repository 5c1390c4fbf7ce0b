#include "net/ServerCertificate.h"

#include "frame/Unique.h"
#include "frame/Wide.h"

namespace zandor {
namespace {

void CloseStore(HCERTSTORE store) {
    CertCloseStore(store, 0);
}

using UniqueChain = Unique<PCCERT_CHAIN_CONTEXT, CertFreeCertificateChain>;
using UniqueStore = Unique<HCERTSTORE, CloseStore>;
using UniqueEngine = Unique<HCERTCHAINENGINE, CertFreeCertificateChainEngine>;

UniqueChain BuildChain(HCERTCHAINENGINE engine, PCCERT_CONTEXT certificate) {
    char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
    LPSTR usages[] = {serverAuth};
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof para;
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    UniqueChain chain;
    // The server's own store holds the intermediates it sent.
    if (!CertGetCertificateChain(engine, certificate, nullptr, certificate->hCertStore, &para, 0,
                                 nullptr, chain.put())) {
        chain.reset();
    }
    return chain;
}

// Wine's "Root" system store holds only the host's certificates and drops what is added to it,
// so its default engine never trusts a root the user or the machine added. An engine whose
// roots are those and the registry's ROOT stores of the user and the machine (where Windows
// keeps added roots) does, and trusts nothing else.
UniqueChain BuildChainOverRootStores(PCCERT_CONTEXT certificate) {
    UniqueStore roots(CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr));
    if (!roots) return {};
    for (LPCSTR provider : {CERT_STORE_PROV_SYSTEM_W, CERT_STORE_PROV_SYSTEM_REGISTRY_W}) {
        for (const DWORD location : {CERT_SYSTEM_STORE_CURRENT_USER, CERT_SYSTEM_STORE_LOCAL_MACHINE}) {
            UniqueStore store(CertOpenStore(provider, 0, 0,
                                            location | CERT_STORE_READONLY_FLAG |
                                                CERT_STORE_OPEN_EXISTING_FLAG,
                                            L"Root"));
            if (store) CertAddStoreToCollection(roots.get(), store.get(), 0, 0);
        }
    }
    CERT_CHAIN_ENGINE_CONFIG config{};
    config.cbSize = sizeof config;
    config.hRestrictedRoot = roots.get();
    UniqueEngine engine;
    if (!CertCreateCertificateChainEngine(&config, engine.put())) return {};
    return BuildChain(engine.get(), certificate);
}

// No error anywhere in the chain: Wine's SSL policy passes a chain that ends at an issuer
// nobody has (a partial chain). No revocation check was asked for.
bool IsCleanChain(const UniqueChain& chain) {
    return chain && chain.get()->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR;
}

}  // namespace

bool IsTrustedServerCertificate(PCCERT_CONTEXT certificate, const std::u16string& host) {
    if (!certificate || host.empty()) return false;
    UniqueChain chain = BuildChain(nullptr, certificate);
    if (!IsCleanChain(chain)) chain = BuildChainOverRootStores(certificate);
    if (!IsCleanChain(chain)) return false;
    std::u16string name = host;
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = const_cast<wchar_t*>(AsWide(name));
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy, &status))
        return false;
    return status.dwError == 0;
}

}  // namespace zandor
