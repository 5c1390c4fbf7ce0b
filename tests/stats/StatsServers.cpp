/*
 * Gives tests the addresses of the fixture's servers and reads back what those servers recorded.
 * Ports come from files that the fixture writes, read again at each call; the URL builders use
 * them, and HttpGet and GetJson fetch the records over libcurl. A token from UniqueToken goes into
 * the upload's URL and later into Seen, which is how a test finds its own requests. Trouble with
 * the fixture is reported as a test failure, after which the helpers still return a value.
 */
#include "StatsServers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "net/CurlGlobal.h"

#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace statstest {
namespace {

// Wine maps the Linux root to Z:.
std::string FixtureFile(const char* name) {
    return std::string("Z:") + STATS_FIXTURE_DIR + "/" + name;
}

std::string ReadPorts(const char* name) {
    std::ifstream file(FixtureFile(name));
    std::string line;
    std::getline(file, line);
    EXPECT_FALSE(line.empty()) << "no port file " << FixtureFile(name) << ": is the fixture running?";
    return line;
}

// Takes the field at a zero-based index from the file's first line, where ports are separated by
// blanks. The index has to exist in that line.
std::string Port(const char* file, int index) {
    std::istringstream ports(ReadPorts(file));
    std::string port;
    for (int i = 0; i <= index; ++i) ports >> port;
    return port;
}

// libcurl treats a result other than the number of bytes handed over as a write error. It passes a
// size of 1, so count is that number.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return count;
}

struct CurlSession {
    CurlSession() { curl_global_init(CURL_GLOBAL_ALL); }
    ~CurlSession() { curl_global_cleanup(); }
};

std::string Escape(const std::string& text) {
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7F: the UTF-8 bytes
    // of "é" become %C3%A9.
    for (unsigned char c : text) {
        if (isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string ReferenceUrl() {
    return "http://127.0.0.1:" + Port("reference.port", 0);
}

std::string HostileUrl(const std::string& mode, const std::string& token) {
    return "http://127.0.0.1:" + Port("hostile.port", 0) + "/" + mode + "/" + token;
}

std::string RefusedUrl() {
    return "http://127.0.0.1:" + Port("hostile.port", 1);
}

namespace {
// The order is that of the ports in tls.port; TakeTlsRecords uses the field after these five. A
// new peer changes this list, the loop bound in TlsIndex and that index together.
const char* const TLS_PEERS[] = {"trusted", "self-signed", "wrong-host", "untrusted-ca", "expired"};

// An unknown name marks the test as failed and falls back to the first peer, so callers still get
// a valid index.
int TlsIndex(const std::string& name) {
    for (int i = 0; i < 5; ++i) {
        if (name == TLS_PEERS[i]) return i;
    }
    ADD_FAILURE() << "no TLS peer " << name;
    return 0;
}
}  // namespace

std::string TlsUrl(const std::string& name) {
    return "https://localhost:" + Port("tls.port", TlsIndex(name));
}

Json::Value TakeTlsRecords(const std::string& name) {
    // Called for its check of the name; the index is not needed here.
    TlsIndex(name);
    return GetJson("http://127.0.0.1:" + Port("tls.port", 5) + "/take/" + name);
}

std::string TlsCaDer() {
    std::ifstream file(FixtureFile("tls-ca.der"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An HTTP error page counts as success and its body is returned, since libcurl fails on such a
// status only when asked to. Nothing comes back when the transfer itself fails or passes 20
// seconds.
std::optional<std::string> HttpGet(const std::string& url) {
    // Set up at the first call and kept until the process ends, so it outlives each handle made
    // here.
    static CurlSession session;
    const zandor::UniqueCurl easy(curl_easy_init());
    if (!easy) return std::nullopt;
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(easy.get()) != CURLE_OK) return std::nullopt;
    return body;
}

Json::Value GetJson(const std::string& url) {
    const std::optional<std::string> body = HttpGet(url);
    EXPECT_TRUE(body) << "GET " << url << " failed";
    // Stays null when the request fails, so callers can still index or compare the result.
    Json::Value root;
    if (body) {
        // From the text: the plug-in's JsonCpp is built without its stream functions.
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        std::string errors;
        EXPECT_TRUE(reader->parse(body->data(), body->data() + body->size(), &root, &errors)) << errors;
    }
    return root;
}

Json::Value Seen(const std::string& token) {
    return GetJson(HostileUrl("seen", token));
}

Json::Value ReferenceEvents(const std::string& soft) {
    return GetJson(ReferenceUrl() + "/report.json?limit=10&soft=" + Escape(soft))["events"];
}

// Other characters become hyphens because the token has to be one path segment, and names of
// parameterized tests contain slashes. The process id separates tests running in parallel, the
// counter separates calls within one process.
std::string UniqueToken() {
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
    for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '-';
    }
    return name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

// StatsBaseUrl reads this variable at each request, so the URL holds for later uploads in this
// process until the next call.
void UseStatsUrl(const std::string& url) {
    SetEnvironmentVariableA("ZANDOR_TEST_STATS_URL", url.c_str());
}

}  // namespace statstest
