// Each upload against a misbehaving peer returns within twice the request limit of the test
// build, pops only its own entry, and sends the statistics request only after a good key.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "StatsServers.h"
#include "UploadSupport.h"

using fakehost::DebugCapture;
using fakehost::FakeHost;
using namespace statstest;
using Entries = std::vector<std::u16string>;
using Kinds_ = std::vector<std::string>;

namespace {

struct Hostile {
    const char* mode;  // "refused": a port that refuses connections
    Kinds_ reached;    // what hostile_server.py saw, in order
};

// Names the case in test lists by its mode, not by its bytes.
void PrintTo(const Hostile& h, std::ostream* out) {
    *out << h.mode;
}

class HostileServerTest : public testing::TestWithParam<Hostile> {};

TEST_P(HostileServerTest, UploadReturnsInTimeWithTheStackIntact) {
    const Hostile& h = GetParam();
    const std::string token = UniqueToken();
    UseStatsUrl(std::string(h.mode) == "refused" ? RefusedUrl() + "/" + token : HostileUrl(h.mode, token));
    FakeHost host(1024, TEST_PLUGIN);
    host.CallInit();
    DebugCapture debug;
    host.Push(u"sentinel");
    host.Push(u"Zandor");

    const auto start = std::chrono::steady_clock::now();
    host.Call("InstallEndUpload");
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_LT(elapsed, std::chrono::seconds(2 * STATS_TEST_TIMEOUT_S));
    EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
    EXPECT_EQ(Kinds(Seen(token)), h.reached);
    const bool keyed = h.reached.size() == 2;
    EXPECT_EQ(HasLine(debug.Lines(), u"PostInstallInfo no statistics key: request not sent"), !keyed);
    EXPECT_TRUE(HasLine(debug.Lines(), u"PostInstallInfo Type Is 1"));
}

const Kinds_ HANDSHAKE_ONLY{"getkey"};

INSTANTIATE_TEST_SUITE_P(
    Peers, HostileServerTest,
    testing::Values(Hostile{"silent", HANDSHAKE_ONLY}, Hostile{"drip", HANDSHAKE_ONLY},
                    Hostile{"hugebody", HANDSHAKE_ONLY}, Hostile{"hugeheaders", HANDSHAKE_ONLY},
                    Hostile{"garbage", HANDSHAKE_ONLY}, Hostile{"wrongkey", HANDSHAKE_ONLY},
                    Hostile{"longreply", HANDSHAKE_ONLY}, Hostile{"silentstat", {"getkey", "stat"}},
                    Hostile{"refused", {}}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.mode); });

}  // namespace
