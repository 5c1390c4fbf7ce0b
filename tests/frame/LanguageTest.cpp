/*
 * Checks how a language table is chosen from the host's variable, what texts it gives, and how
 * those texts reach layouts and the comment check. A number read from the variable selects a
 * table, and an unknown one falls back to the default. Texts are then read from that table by id,
 * with or without a placeholder filled in, or written into a tree of layout nodes. The comment
 * check instead depends on a language set for the whole process, so a test that changes it has to
 * set it back.
 */
#include "frame/Language.h"

#include <gtest/gtest.h>

#include "frame/Text.h"
#include "ui/LayoutTexts.h"
#include "uninstall/ReasonMask.h"

namespace zandor {
namespace {

// Hex 0x409 is 4 * 256 + 9 = 1033 and so picks English, while an empty text and "abc" both read as
// 0, which belongs to no table and gives the default.
TEST(Language, ChosenByLangIdWithTheDefaultForAnyOther) {
    const struct {
        std::u16string_view variable;
        const char16_t* tag;
    } kCases[] = {
        {u"1033", u"en-US"}, {u"2052", u"zh-CN"}, {u"1036", u"zh-CN"}, {u"", u"zh-CN"},
        {u"0x409", u"en-US"},  // the host's number rule, as for every number it hands over
        {u"abc", u"zh-CN"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.variable));
        EXPECT_EQ(std::u16string(LanguageForVariable(c.variable).tag), c.tag);
    }
    // 1036 has no table of its own, so what comes back for it must count as the default too.
    EXPECT_TRUE(IsDefaultLanguage(LanguageForLangId(1036)));
    EXPECT_FALSE(IsDefaultLanguage(LanguageForLangId(1033)));
}

TEST(Language, TheDefaultTableHoldsTheSystemsOwnTexts) {
    const LanguageTable& zh = LanguageForLangId(2052);
    const struct {
        TextId id;
        std::u16string_view text;
    } kCases[] = {
        {TextId::InstallTitle, u"Zandor安装程序"},
        {TextId::UninstallTitle, u"Zandor卸载程序"},
        {TextId::InstallViewerRunning, u"Zandor正在运行，确认安装吗？"},
        {TextId::UninstallViewerRunning, u"Zandor正在运行，确认卸载吗？"},
        {TextId::InstallBadFolder, u"您输入的路径不合法。"},
        {TextId::InstallBrowseTitle, u"请选择路径"},
        {TextId::UninstallCommentHint, COMMENT_PLACEHOLDER},
        {TextId::SkinLoadFailed, u"加载资源文件失败"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(std::u16string_view(Text(zh, c.id)), c.text);
    }
    // The named placeholder is replaced by the given text, and the rest of the sentence stays as
    // the table has it.
    EXPECT_EQ(TextWith(zh, TextId::InstallOfferInstalling, u"offer", u"看图助手"),
              u"看图助手正在安装......");
    EXPECT_EQ(TextWith(LanguageForLangId(1033), TextId::InstallOfferInstalling, u"offer", u"X"),
              u"Installing X......");
}

// The hint shown in an empty comment field must not be taken for something the user wrote. Which
// text counts as the hint follows the language set last, so the default language's hint is an
// ordinary comment while English is set.
TEST(Language, TheCommentHintOfTheWizardsLanguageIsNoComment) {
    const LanguageTable& en = LanguageForLangId(1033);
    SetUiLanguage(en);
    const std::u16string hint = Text(en, TextId::UninstallCommentHint);
    EXPECT_FALSE(IsComment(hint));
    EXPECT_TRUE(IsComment(std::u16string(COMMENT_PLACEHOLDER)));  // typed in, it is one
    // Id 0 gives the default table. Besides preparing the last check, this puts the shared
    // language back for tests that run later in the same process.
    SetUiLanguage(LanguageForLangId(0));
    EXPECT_FALSE(IsComment(COMMENT_PLACEHOLDER));
}

// Covers an id that replaces an existing text, an id on a node without a text, and an unknown id,
// the last two one level down to show that the whole tree is walked.
TEST(Language, LayoutTextIdsGiveTheTextsOfTheLanguage) {
    using ui::ControlNode;
    ControlNode root;
    ControlNode title;
    title.line = 3;
    title.properties = {{"textid", std::u16string(u"box.ok")}, {"text", std::u16string(u"确认")}};
    ControlNode bare;  // a textid alone still gets its text
    bare.properties = {{"textid", std::u16string(u"box.cancel")}};
    ControlNode unknown;
    unknown.line = 9;
    unknown.properties = {{"textid", std::u16string(u"box.nope")},
                          {"text", std::u16string(u"own")}};
    ControlNode page;
    // Children are held by value, so the nodes are copied here and again into the root. The checks
    // below must therefore read through root, as the local nodes stay unchanged.
    page.children = {bare, unknown};
    root.children = {title, page};

    std::vector<std::string> notes;
    ApplyLayoutTexts(root, LanguageForLangId(1033), notes);
    EXPECT_EQ(*root.children[0].Get<std::u16string>("text"), u"OK");
    // A resolved id is removed from the node, leaving just the plain text property.
    EXPECT_EQ(root.children[0].Find("textid"), nullptr);
    EXPECT_EQ(*root.children[1].children[0].Get<std::u16string>("text"), u"Cancel");
    // An unknown id leaves the node's own text in place and is reported with the line of its node.
    EXPECT_EQ(*root.children[1].children[1].Get<std::u16string>("text"), u"own");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "line 9: textid box.nope is in no language table");
}

}  // namespace
}  // namespace zandor
