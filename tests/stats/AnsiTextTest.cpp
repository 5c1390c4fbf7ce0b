// White-box: the ANSI conversions under the code page 936 that scripts/wine-run.sh selects.
#include "stats/AnsiText.h"

#include <gtest/gtest.h>

#include <string>

using zandor::AnsiStreamDecoder;

namespace {

// Python: "统计 ok 看图".encode("gbk").
const std::string GBK_TEXT = "\xcd\xb3\xbc\xc6 ok \xbf\xb4\xcd\xbc";
const std::u16string TEXT = u"统计 ok 看图";

class AnsiTextTest : public testing::Test {
protected:
    void SetUp() override {
        if (GetACP() != 936) GTEST_SKIP() << "needs code page 936";
    }
};

TEST_F(AnsiTextTest, ConvertsBothWaysInTheCodePage) {
    EXPECT_EQ(zandor::ToAnsi(TEXT), GBK_TEXT);
    EXPECT_EQ(zandor::FromAnsi(GBK_TEXT), TEXT);
}

TEST_F(AnsiTextTest, EverySplitIntoThreePiecesEqualsTheWholeText) {
    for (size_t a = 0; a <= GBK_TEXT.size(); ++a) {
        for (size_t b = a; b <= GBK_TEXT.size(); ++b) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            AnsiStreamDecoder decoder;
            std::u16string out;
            decoder.Append(GBK_TEXT.substr(0, a), out);
            decoder.Append(GBK_TEXT.substr(a, b - a), out);
            decoder.Append(GBK_TEXT.substr(b), out);
            decoder.Finish(out);
            EXPECT_EQ(out, TEXT);
        }
    }
}

TEST_F(AnsiTextTest, CharacterStillCutAtTheEndIsNotLost) {
    AnsiStreamDecoder decoder;
    std::u16string out;
    decoder.Append("ok\xcd", out);
    EXPECT_EQ(out, u"ok");
    decoder.Finish(out);
    EXPECT_EQ(out.size(), 3u);  // the lone lead byte becomes one replacement unit
}

TEST_F(AnsiTextTest, TrailByteThatLooksLikeALeadByteIsNotCarried) {
    // 0xB4 is the trail byte of 0xBF 0xB4 and also a lead byte value: the walk must pair it.
    AnsiStreamDecoder decoder;
    std::u16string out;
    decoder.Append("\xbf\xb4", out);
    EXPECT_EQ(out, u"看");
}

}  // namespace
