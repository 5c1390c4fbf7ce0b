// The upload exports of the test build of the plug-in, end to end on loopback: against
// hostile_server.py's record mode, which deciphers what arrives, and the reference server.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "StatsServers.h"
#include "UploadSupport.h"
#include "frame/Text.h"

using fakehost::DebugCapture;
using fakehost::FakeHost;
using namespace statstest;
using Entries = std::vector<std::u16string>;

namespace {

struct UploadExport {
    const char* name;
    int type;
};
// The reference server test picks these rows by index, so their order matters.
const UploadExport kExports[] = {{"InstallEndUpload", 1}, {"UpdateEndUpload", 2}, {"UninstallEndUpload", 3}};

class UploadTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test here starts with its own host on
    // which Init has run.
    void SetUp() override { host.CallInit(); }

    FakeHost host{1024, TEST_PLUGIN};
};

// Runs first in its process: the disk-id field is empty until an upload's disk query succeeds.
TEST_F(UploadTest, GetMacIdIsEmptyBeforeAnyUploadAndGetInstallTimeIsTheLocalTime) {
    host.Push(u"sentinel");
    host.Call("GetMacId");
    // Entries are listed from the top of the stack: the result was pushed above the sentinel, and
    // nothing was popped.
    EXPECT_EQ(host.Entries(), (Entries{u"", u"sentinel"}));
    host.Clear();

    const std::string before = LocalStamp();
    host.Call("GetInstallTime");
    const std::string after = LocalStamp();
    // An empty stack becomes an empty text, which the length check below reports.
    const std::string stamp = zandor::ToUtf8(host.Pop().value_or(u""));
    ASSERT_EQ(stamp.size(), 14u) << stamp;
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
}

// The soft text holds an ampersand and an equals sign on purpose. They must arrive unescaped, so
// beta=yes looks like a field of its own in the statistics text, and the match works only because
// it takes the soft text literally.
TEST_F(UploadTest, EachExportSendsItsTypeAndTheSoftTextUnescapedAndPopsOnlyIt) {
    for (const auto& e : kExports) {
        SCOPED_TRACE(e.name);
        const std::string token = UniqueToken();
        const std::string soft = "Zandor 1.0 & beta=yes " + token;
        // The token is in the URL as well, so Seen returns the requests of this upload and not
        // those of the export before it.
        UseStatsUrl(HostileUrl("record", token));
        DebugCapture debug;
        host.Push(u"sentinel");
        host.Push(zandor::FromUtf8(soft));
        const std::string before = LocalStamp();
        host.Call(e.name);
        const std::string after = LocalStamp();
        EXPECT_EQ(host.Entries(), Entries{u"sentinel"});
        host.Clear();
        EXPECT_TRUE(HasLine(debug.Lines(), u"PostInstallInfo Type Is " + zandor::ToDecimal(e.type)));

        const Json::Value seen = Seen(token);
        // The key is fetched anew for each upload: the same plug-in sends three in a row, and each
        // must show its own getkey before its stat.
        ASSERT_EQ(Kinds(seen), (std::vector<std::string>{"getkey", "stat"}));
        const std::vector<std::string> fields = MatchStatText(RecordedTexts(seen).at(0), e.type, soft);
        if (e.type != 3) {  // the uninstall's stamp comes from the registry: UninstallUploadTest
            EXPECT_LE(before, fields[2]);
            EXPECT_LE(fields[2], after);
        }
        host.Call("GetMacId");
        // The fallback is a dash because the disk id itself may be empty: an empty fallback would
        // hide that nothing was pushed.
        EXPECT_EQ(zandor::ToUtf8(host.Pop().value_or(u"-")), fields[5]) << "GetMacId is the disk id sent";
    }
}

// A missing parameter does not stop the upload: it goes out with an empty soft field, and the
// stack stays empty.
TEST_F(UploadTest, EmptyStackSendsAnEmptySoftText) {
    const std::string token = UniqueToken();
    UseStatsUrl(HostileUrl("record", token));
    host.Call("InstallEndUpload");
    EXPECT_EQ(host.Depth(), 0u);
    const std::vector<std::string> texts = RecordedTexts(Seen(token));
    ASSERT_EQ(texts.size(), 1u);
    // The returned fields are not needed, since the call itself fails the test when the text has
    // another form.
    MatchStatText(texts[0], 1, "");
}

TEST_F(UploadTest, ReferenceServerDeciphersAndStoresEveryUploadWithItsChecksPassed) {
    // Cross-checks the plug-in's MD5, Blowfish, Base64 and escaping with the server's own
    // code in both directions: the key reply one way, the statistics request the other.
    const std::string token = UniqueToken();
    // The second row shows that a long soft text is cut to 259 characters and still sent. With a
    // token of 20 characters, for example, 239 of the 300 x's would be stored.
    const struct {
        UploadExport upload;
        std::u16string soft;
        std::string stored;  // UTF-8, as the server decodes code page 936
    } kCases[] = {
        {kExports[0], zandor::FromUtf8("看图 & a=b " + token), "看图 & a=b " + token},
        {kExports[1], zandor::FromUtf8(token + std::string(300, 'x')), token + std::string(259 - token.size(), 'x')},
        {kExports[2], zandor::FromUtf8("uninstall " + token), "uninstall " + token},
    };
    // This URL carries no token, so the events are looked up by their soft text, which the token
    // makes unique.
    UseStatsUrl(ReferenceUrl());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.upload.name);
        host.Push(c.soft);
        host.Call(c.upload.name);
        EXPECT_EQ(host.Depth(), 0u);
        const Json::Value events = ReferenceEvents(c.stored);
        ASSERT_EQ(events.size(), 1u) << "stored events for " << c.stored;
        EXPECT_EQ(events[0]["type"].asInt(), c.upload.type);
        EXPECT_EQ(events[0]["md5_ok"].asInt(), 1);
        EXPECT_EQ(events[0]["key_ok"].asInt(), 1);
        EXPECT_EQ(events[0]["fields_ok"].asInt(), 1);
        EXPECT_EQ(events[0]["channel"].asString(), "0");
        EXPECT_EQ(events[0]["subchannel"].asString(), "0");
    }
}

// The key request still fits and is sent; the longer statistics request is then dropped whole,
// since a cut one would carry damaged ciphertext.
TEST_F(UploadTest, RequestWhoseUrlWouldPassItsLimitIsNotSentNotCut) {
    // 259 double-byte characters: the escaped ciphertext makes the URL longer than 1023.
    const std::string token = UniqueToken();
    UseStatsUrl(HostileUrl("record", token));
    DebugCapture debug;
    // 259 is the longest soft text that is not cut, and at two bytes each it takes 518 bytes
    // before the other fields are added.
    host.Push(std::u16string(259, u'看'));
    host.Call("InstallEndUpload");
    EXPECT_EQ(Kinds(Seen(token)), std::vector<std::string>{"getkey"});
    EXPECT_TRUE(HasLine(debug.Lines(), u"PostInstallInfo request URL too long: not sent"));
}

// Here the limit already stops the key request, and without a key the upload ends too, so two
// debug lines appear and no request arrives. The soft text is popped all the same.
TEST_F(UploadTest, BaseUrlTooLongForTheHandshakeSendsNothing) {
    const std::string token = UniqueToken();
    UseStatsUrl(HostileUrl("record", token) + "/" + std::string(1000, 'p'));
    DebugCapture debug;
    host.Push(u"soft");
    host.Call("InstallEndUpload");
    EXPECT_EQ(host.Depth(), 0u);
    EXPECT_EQ(Seen(token).size(), 0u);
    EXPECT_TRUE(HasLine(debug.Lines(), u"GetKey request URL too long: not sent"));
    EXPECT_TRUE(HasLine(debug.Lines(), u"PostInstallInfo no statistics key: request not sent"));
}

TEST_F(UploadTest, PluginUnloadsCleanlyAfterAnUploadAndTheHostsLastNotification) {
    const std::string token = UniqueToken();
    UseStatsUrl(ReferenceUrl());
    host.Push(zandor::FromUtf8(token));
    host.Call("InstallEndUpload");
    EXPECT_EQ(ReferenceEvents(token).size(), 1u);
    // Has to come before FreeLibrary, because the notification runs code inside the plug-in.
    host.SendUnloadNotifications();  // curl_global_cleanup, once
    ASSERT_TRUE(FreeLibrary(host.Module()));
    // FreeLibrary succeeds even if other references remain; finding no module shows that this was
    // the last one.
    EXPECT_EQ(GetModuleHandleW(TEST_PLUGIN), nullptr);
}

}  // namespace
