// Shared by the upload tests: the test build of the plug-in behind a fake host.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "FakeHost.h"

namespace statstest {

constexpr const wchar_t* TEST_PLUGIN = L"ZandorSetupStatsTest.dll";

// The deciphered statistics texts that hostile_server.py's record mode kept, in order.
std::vector<std::string> RecordedTexts(const Json::Value& seen);
// The "kind" of each recorded request: "getkey" or "stat".
std::vector<std::string> Kinds(const Json::Value& seen);

// The current local time as 14 digits, to bracket the stamps the plug-in sends.
std::string LocalStamp();

bool HasLine(const std::vector<std::u16string>& lines, const std::u16string& line);

// Matches the whole statistics text with `soft` taken literally: [1] verify, [2] softinstalltime,
// [3] systeminstalltime, [4] mac, [5] diskid. Fails the test (and gives empty texts) otherwise.
std::vector<std::string> MatchStatText(const std::string& text, int type, const std::string& soft);

}  // namespace statstest
