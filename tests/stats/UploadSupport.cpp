/*
 * Turns what the recording server kept into values the upload tests can compare. Hex from its JSON
 * becomes the statistics text, which is matched whole against a regular expression whose groups
 * give the fields. Local clock stamps in the same 14-digit form let a caller bracket a sent time.
 */
#include "UploadSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace statstest {

std::vector<std::string> RecordedTexts(const Json::Value& seen) {
    std::vector<std::string> texts;
    for (const auto& entry : seen) {
        if (entry["kind"].asString() != "stat") continue;
        // EXPECT and not ASSERT, which gtest allows only in functions returning void.
        EXPECT_TRUE(entry["md5_ok"].asBool()) << "digest does not match the deciphered text";
        const std::string hex = entry["text_hex"].asString();
        std::string text;
        // Two hex digits make one byte, so 7a41 gives zA; an odd digit at the end is ignored.
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> Kinds(const Json::Value& seen) {
    std::vector<std::string> kinds;
    for (const auto& entry : seen) kinds.push_back(entry["kind"].asString());
    return kinds;
}

std::string LocalStamp() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

bool HasLine(const std::vector<std::u16string>& lines, const std::u16string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Wraps other bytes in brackets, so a.b becomes a[.]b and the dot matches just itself. The four
// characters with a meaning inside brackets also get a backslash.
std::string RegexLiteral(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            out += c;
        } else if (c == '\\' || c == ']' || c == '^' || c == '-') {
            out += std::string("[\\") + c + "]";
        } else {
            out += std::string("[") + c + "]";
        }
    }
    return out;
}

// The install time, mac and diskid may be empty; verify and the system install time may not.
std::vector<std::string> MatchStatText(const std::string& text, int type, const std::string& soft) {
    const std::regex pattern("action=stat&verify=(k-[0-9a-f]{12})&type=" + std::to_string(type) +
                             "&env=0&soft=" + RegexLiteral(soft) +
                             "&softinstalltime=([0-9 ]{14}|)&systeminstalltime=([0-9]{14})"
                             "&mac=((?:[0-9A-F]{2}-){5}[0-9A-F]{2}|)&diskid=([^&]*)&channel=0&subchannel=0");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        ADD_FAILURE() << "unexpected statistics text:\n" << text;
        // Six empty texts, for the whole match and its five groups, keep a caller's index up to 5
        // valid.
        return std::vector<std::string>(6);
    }
    return std::vector<std::string>(match.begin(), match.end());
}

}  // namespace statstest
