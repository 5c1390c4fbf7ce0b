// Every transfer of the plug-in under Wine, whose Schannel checks no certificate: only a
// certificate the system trusts for the URL's host is accepted, for the statistics upload and
// the offer fetch alike, and nothing of the request reaches a refused server. Plain http goes
// only to this machine.
#include <gtest/gtest.h>
#include <windows.h>

#include <wincrypt.h>

#include <string>

#include "FakeHost.h"
#include "StatsServers.h"
#include "UploadSupport.h"
#include "frame/Text.h"

using fakehost::DebugCapture;
using fakehost::FakeHost;
using namespace statstest;

namespace {

// tls_server.py's peers; the test CA is trusted in the current user's ROOT store of the prefix.
const struct {
    const char* peer;
    bool accepted;
} kPeers[] = {
    {"self-signed", false}, {"wrong-host", false}, {"untrusted-ca", false},
    {"expired", false},     {"trusted", true},
};

// Waits for the peer to note the connection's end: the client closes it when its transfer ends.
Json::Value RecordsOf(const std::string& peer) {
    Json::Value all(Json::arrayValue);
    for (int i = 0; i < 50; ++i) {
        const Json::Value taken = TakeTlsRecords(peer);
        for (const Json::Value& entry : taken) all.append(entry);
        if (!all.empty()) break;
        Sleep(100);
    }
    return all;
}

// A refused peer was reached (its TLS handshake finished) and got no byte of a request.
void ExpectRefused(const Json::Value& records) {
    ASSERT_FALSE(records.empty()) << "the client never connected";
    for (const Json::Value& entry : records) {
        EXPECT_TRUE(entry["handshake"].asBool());
        EXPECT_EQ(entry["bytes"].asInt(), 0) << entry["request"].asString();
    }
}

std::string RequestLines(const Json::Value& records) {
    std::string lines;
    for (const Json::Value& entry : records) lines += "[" + entry["request"].asString() + "]";
    return lines;
}

bool AnyRequestStartsWith(const Json::Value& records, const std::string& start) {
    for (const Json::Value& entry : records) {
        if (entry["request"].asString().rfind(start, 0) == 0) return true;
    }
    return false;
}

// An accepted peer got the request starting with `start`; a refused one got nothing.
void ExpectOutcome(const Json::Value& records, bool accepted, const std::string& start) {
    if (accepted) {
        EXPECT_TRUE(AnyRequestStartsWith(records, start)) << RequestLines(records);
    } else {
        ExpectRefused(records);
    }
}

// Per test, not per suite: a failure here must fail the test, not skip it.
class TransferGuardTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string der = TlsCaDer();
        ASSERT_FALSE(der.empty()) << "no test CA: is the TLS fixture running?";
        // Each fixture run makes a new CA under the same name, and Wine's chain engine takes the
        // first issuer of that name it finds: one left by an earlier run fails the trusted peer.
        ASSERT_TRUE(ChangeTestCas(&der));
        host.CallInit();
    }
    void TearDown() override { ChangeTestCas(nullptr); }

    // Removes every test CA from the registry's ROOT store of the user (what Wine's "Root"
    // system store drops, it keeps), then adds `der` if given. The store writes the registry
    // when it closes, so the plug-in sees the change at once.
    static bool ChangeTestCas(const std::string* der) {
        HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0,
                                        CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        if (!root) return false;
        while (PCCERT_CONTEXT ca = CertFindCertificateInStore(root, X509_ASN_ENCODING, 0,
                                                              CERT_FIND_SUBJECT_STR_W,
                                                              L"Zandor Test CA", nullptr)) {
            CertDeleteCertificateFromStore(ca);  // frees the context too
        }
        const bool added =
            !der || CertAddEncodedCertificateToStore(
                        root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der->data()),
                        static_cast<DWORD>(der->size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
        return CertCloseStore(root, 0) && added;
    }

    FakeHost host{1024, TEST_PLUGIN};
};

TEST_F(TransferGuardTest, StatisticsUploadReachesOnlyAServerTrustedForItsHost) {
    for (const auto& c : kPeers) {
        SCOPED_TRACE(c.peer);
        TakeTlsRecords(c.peer);
        UseStatsUrl(TlsUrl(c.peer));
        host.Push(u"tls-upload");
        host.Call("UninstallEndUpload");
        ExpectOutcome(RecordsOf(c.peer), c.accepted, "POST /pic/stat.php?data=");
    }
}

TEST_F(TransferGuardTest, OfferFileComesOnlyFromAServerTrustedForItsHost) {
    for (const auto& c : kPeers) {
        SCOPED_TRACE(c.peer);
        TakeTlsRecords(c.peer);
        DebugCapture debug;
        host.Push(zandor::FromUtf8(TlsUrl(c.peer) + "/offers.json"));
        host.Call("SetRecSoftUrl");
        EXPECT_TRUE(HasLine(debug.Lines(), c.accepted ? u"offers loaded: 1" : u"offers loaded: 0"));
        ExpectOutcome(RecordsOf(c.peer), c.accepted, "GET /offers.json ");
    }
}

// 0x7f000001 is loopback to the resolver but not to the rule, so a missing check would show
// here as a request, without any traffic leaving the machine.
TEST_F(TransferGuardTest, PlainHttpToAHostNotNamedAsLoopbackIsNeverSent) {
    const std::string port = HostileUrl("garbage", "x").substr(std::string("http://127.0.0.1:").size());
    const std::string portOnly = port.substr(0, port.find('/'));
    const struct {
        const char* host;
        bool sent;
    } kHosts[] = {{"127.0.0.1", true}, {"localhost", true}, {"0x7f000001", false}, {"127.1", false}};
    for (const auto& h : kHosts) {
        SCOPED_TRACE(h.host);
        const std::string base = std::string("http://") + h.host + ":" + portOnly + "/garbage/";
        const std::string offerToken = UniqueToken(), statsToken = UniqueToken();
        host.Push(zandor::FromUtf8(base + offerToken));
        host.Call("SetRecSoftUrl");
        UseStatsUrl(base + statsToken);
        host.Push(u"plain-http");
        host.Call("UninstallEndUpload");
        EXPECT_EQ(Seen(offerToken).size(), h.sent ? 1u : 0u);
        EXPECT_EQ(Seen(statsToken).size(), h.sent ? 1u : 0u);
    }
}

}  // namespace
