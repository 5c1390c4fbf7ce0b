/*
 * Hands small XML layouts to the reader and checks both of its outcomes: a tree of controls with
 * typed attribute values, or an error that says where the fault is. Most cases are tables of
 * single elements, which a helper wraps into a complete layout so that the element's line is
 * known. The remaining tests write the whole document themselves, to reach faults of structure,
 * the limits on depth and size, and the line numbers. An unknown attribute is neither outcome's
 * business: the layout is still read and the attribute is listed beside it.
 */
#include "ui/LayoutReader.h"

#include <gtest/gtest.h>

#include "frame/Text.h"

namespace zandor::ui {
namespace {

// A one-control layout around `element`, which sits on line 3.
std::string Wrap(const std::string& element) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<Window size=\"100,50\"><Font name=\"F\" size=\"12\"/><Font name=\"G\" size=\"14\"/>\n"
           "<VerticalLayout>" +
           element + "</VerticalLayout>\n</Window>\n";
}

TEST(LayoutReader, ReadsEachValueSyntaxIntoItsTypedValue) {
    // Each wanted value is built with its own type, so a plain number and a Length of 120 are told
    // apart. The table also fixes the finer rules: spaces around the numbers of a rectangle are
    // allowed, hex digits may be of either case, an axis that align does not mention stays unset,
    // and an empty image text reads as an empty ImageRef.
    const struct {
        const char* element;
        const char* attribute;
        const char* text;
        Value want;
    } kCases[] = {
        {"Label", "text", "Zandor-安装", Value(std::u16string(u"Zandor-安装"))},
        {"Label", "text", "&lt;u&gt;x&lt;/u&gt;", Value(std::u16string(u"<u>x</u>"))},
        {"Label", "pos", "20,15,0,0", Value(Rect{20, 15, 0, 0})},
        {"Label", "pos", " -3 , 4,5 ,6 ", Value(Rect{-3, 4, 5, 6})},
        {"Label", "width", "120", Value(Length{120})},
        {"Label", "textcolor", "#FFFFFFFF", Value(Color{0xFFFFFFFF})},
        {"Label", "textcolor", "#ff115577", Value(Color{0xFF115577})},
        {"Label", "font", "1", Value(int32_t{1})},
        {"Label", "align", "center vcenter",
         Value(Align{HorizontalAlign::Center, VerticalAlign::Center})},
        {"Label", "align", "right", Value(Align{HorizontalAlign::Right, std::nullopt})},
        {"Label", "bkimage", "lb_box_tip.png", Value(ImageRef{"lb_box_tip.png", {}, {}, {}})},
        {"Label", "float", "true", Value(true)},
        {"Option", "textpadding", "15,0,0,0", Value(Rect{15, 0, 0, 0})},
        {"Option", "selected", "false", Value(false)},
        {"Option", "normalimage", "file='option_check.png' source='0,0,11,12' dest='2,2,13,14'",
         Value(ImageRef{"option_check.png", Rect{0, 0, 11, 12}, Rect{2, 2, 13, 14}, {}})},
        {"Progress", "foreimage", "file='progress_for.png' corner='1,1,1,1'",
         Value(ImageRef{"progress_for.png", {}, {}, Rect{1, 1, 1, 1}})},
        {"Progress", "value", "-20", Value(int32_t{-20})},
        {"Progress", "max", "2147483647", Value(int32_t{2147483647})},
        {"Combo", "dropboxsize", "0,0", Value(Size{0, 0})},
        {"Container", "inset", "5,2,5,8", Value(Rect{5, 2, 5, 8})},
        {"Button", "disabledimage", "", Value(ImageRef{})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=" + c.text);
        // The text goes between double quotes as it stands, so a case must already be valid inside
        // an XML attribute: `<` is written as an entity, and image values quote their parts with
        // single quotes.
        const std::string xml =
            Wrap(std::string("<") + c.element + " " + c.attribute + "=\"" + c.text + "\"/>");
        const LayoutResult r = ReadLayout(xml);
        // The checks that follow reach into the layout, so the case has to stop here if there is
        // none; the reader's own message then explains why.
        ASSERT_TRUE(r.layout) << r.error.Describe();
        ASSERT_EQ(r.layout->root.children.size(), 1u);
        const Value* got = r.layout->root.children[0].Find(c.attribute);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(*got == c.want);
    }
}

TEST(LayoutReader, MalformedValuesNameElementAttributeAndLine) {
    // Each row has one fault, and the error must name that attribute. The element is given by its
    // kind, followed by its name if it has one, as in "Button btnOk". Several rows sit just past a
    // bound: max="2147483648" is one more than an int32_t holds, and font="2" is one past the last
    // font.
    const struct {
        const char* element;  // written on line 3
        const char* attribute;
        const char* wantElement;
    } kCases[] = {
        {"<Button name=\"btnOk\" pos=\"1,2,3\"/>", "pos", "Button btnOk"},
        {"<Button pos=\"1,2,3,4,5\"/>", "pos", "Button"},
        {"<Label pos=\"a,b,c,d\"/>", "pos", "Label"},
        {"<Label pos=\"99999,0,0,0\"/>", "pos", "Label"},
        {"<Label width=\"-1\"/>", "width", "Label"},
        {"<Label width=\"12px\"/>", "width", "Label"},
        {"<Label float=\"yes\"/>", "float", "Label"},
        {"<Label float=\"TRUE\"/>", "float", "Label"},
        {"<Label textcolor=\"#FFF\"/>", "textcolor", "Label"},
        {"<Label textcolor=\"FFFFFFFF\"/>", "textcolor", "Label"},
        {"<Label textcolor=\"#FFFFFFFG\"/>", "textcolor", "Label"},
        {"<Label align=\"middle\"/>", "align", "Label"},
        {"<Label align=\"left right\"/>", "align", "Label"},
        {"<Label font=\"one\"/>", "font", "Label"},
        {"<Label font=\"2\"/>", "font", "Label"},  // the layout defines fonts 0 and 1
        {"<Label font=\"-1\"/>", "font", "Label"},
        {"<Progress name=\"prg\" max=\"2147483648\"/>", "max", "Progress prg"},
        {"<Progress hor=\"1\"/>", "hor", "Progress"},
        {"<Combo dropboxsize=\"0\"/>", "dropboxsize", "Combo"},
        {"<Label bkimage=\"file='a.png\"/>", "bkimage", "Label"},
        {"<Label bkimage=\"file=a.png\"/>", "bkimage", "Label"},
        {"<Label bkimage=\"source='0,0,1,1'\"/>", "bkimage", "Label"},
        {"<Label bkimage=\"file='a.png' source='0,0,1'\"/>", "bkimage", "Label"},
        {"<Label bkimage=\"file='a.png' dest='5,5,5,5'\"/>", "bkimage", "Label"},
        {"<Label bkimage=\"a b.png\"/>", "bkimage", "Label"},
        {"<Button showhtml=\"true\" text=\"&lt;u&gt;open\"/>", "text", "Button"},
        {"<Button showhtml=\"true\" text=\"&lt;c #12345&gt;x&lt;/c&gt;\"/>", "text", "Button"},
        {"<Button showhtml=\"true\" text=\"&lt;b&gt;x&lt;/b&gt;\"/>", "text", "Button"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.element);
        const LayoutResult r = ReadLayout(Wrap(c.element));
        ASSERT_FALSE(r.layout);
        EXPECT_EQ(r.error.line, 3);
        EXPECT_EQ(r.error.element, c.wantElement);
        EXPECT_EQ(r.error.attribute, c.attribute);
        EXPECT_FALSE(r.error.message.empty());
    }
}

TEST(LayoutReader, ErrorTextIsReadableOnItsOwn) {
    // Checks the full wording once: line, element, attribute, then the offending text in quotes
    // and the form it should have had. A change to the wording needs a change here, while the
    // table above only asks that a message exists.
    const LayoutResult r = ReadLayout(Wrap("<Button name=\"btnOk\" pos=\"1,2,3\"/>"));
    EXPECT_EQ(r.error.Describe(),
              "line 3: Button btnOk: attribute pos: \"1,2,3\" is not four integers \"l,t,r,b\"");
}

TEST(LayoutReader, StructuralFaultsAreRefused) {
    const struct {
        const char* fault;
        std::string xml;
        int line;
    } kCases[] = {
        {"not XML", "<Window size=\"1,1\"><VerticalLayout></Window>", 1},
        {"no Window", "<VerticalLayout/>", 1},
        {"no size", "<Window>\n<VerticalLayout/></Window>", 1},
        {"no root container", "<Window size=\"1,1\">\n<Font name=\"F\" size=\"12\"/></Window>", 1},
        {"two root containers", "<Window size=\"1,1\"><VerticalLayout/>\n<Container/></Window>", 2},
        {"control directly in Window", "<Window size=\"1,1\">\n<Label/></Window>", 2},
        {"unknown element", Wrap("<Slider/>"), 3},
        {"leaf holding a control", Wrap("<Label><Button/></Label>"), 3},
        {"Font among controls", Wrap("<Font name=\"F\" size=\"1\"/>"), 3},
        {"font without a face",
         "<Window size=\"1,1\">\n<Font size=\"12\"/><VerticalLayout/></Window>", 2},
        // Found by fuzzing: whatever followed the Window was silently dropped.
        {"element after the Window",
         "<Window size=\"1,1\"><VerticalLayout/></Window>\n<Slider/>", 2},
        {"second Window", "<Window size=\"1,1\"><VerticalLayout/></Window>\n<Window size=\"x\"/>", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        const LayoutResult r = ReadLayout(c.xml);
        EXPECT_FALSE(r.layout);
        EXPECT_EQ(r.error.line, c.line) << r.error.Describe();
    }
}

TEST(LayoutReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string open, close;
    // An opening and a closing tag take 11 and 12 characters, so 40000 pairs make 920000 bytes,
    // below the 1048576 of 1 MiB. A larger count would be refused for its size and never reach the
    // depth check.
    for (int i = 0; i < 40000; ++i) {  // just under the size limit
        open += "<Container>";
        close += "</Container>";
    }
    const LayoutResult r = ReadLayout("<Window size=\"1,1\">" + open + close + "</Window>");
    ASSERT_FALSE(r.layout);
    // Ties the refusal to the depth limit, as any other fault would also leave the layout unset.
    EXPECT_NE(r.error.message.find("deeper"), std::string::npos);
}

TEST(LayoutReader, NestingUpToTheLimitIsRead) {
    // The other side of the limit: exactly kMaxLayoutDepth containers, counting the root one, are
    // still read. The Window around them does not count.
    std::string xml = "<Window size=\"1,1\">";
    for (int i = 0; i < kMaxLayoutDepth; ++i) xml += "<Container>";
    for (int i = 0; i < kMaxLayoutDepth; ++i) xml += "</Container>";
    EXPECT_TRUE(ReadLayout(xml + "</Window>").layout);
}

TEST(LayoutReader, UnknownAttributesAreIgnoredAndReported) {
    // The unknown attribute stands between two known ones, so the test also shows that reading
    // goes on after it. Just one entry in the ignored list means that name and text were not
    // reported.
    const LayoutResult r = ReadLayout(Wrap("<Label name=\"lb\" tooltip=\"x\" text=\"t\"/>"));
    ASSERT_TRUE(r.layout) << r.error.Describe();
    const ControlNode& label = r.layout->root.children[0];
    EXPECT_EQ(label.Find("tooltip"), nullptr);
    EXPECT_NE(label.Get<std::u16string>("text"), nullptr);
    ASSERT_EQ(r.ignored.size(), 1u);
    EXPECT_NE(r.ignored[0].find("tooltip"), std::string::npos);
}

TEST(LayoutReader, WindowFontsAndLinesOfALayoutWithByteOrderMark) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Window size=\"590,467\" caption=\"0,0,0,200\" bktrans=\"true\">\n"
        "  <Font name=\"微软雅黑\" size=\"12\" bold=\"false\"/>\n"
        "  <Font name=\"微软雅黑\" size=\"14\" bold=\"true\"/>\n"
        "  <VerticalLayout width=\"590\">\n"
        "    <Container name=\"pageStart\" float=\"true\" pos=\"0,0,0,0\" width=\"590\" "
        "height=\"355\">\n"
        "      <Label text=\"Zandor-安装\" pos=\"20,15,0,0\" float=\"true\"/>\n"
        "    </Container>\n"
        "  </VerticalLayout>\n"
        "</Window>\n";
    const LayoutResult r = ReadLayout(xml);
    ASSERT_TRUE(r.layout) << r.error.Describe();
    const Layout& l = *r.layout;
    EXPECT_EQ(l.window.size, (Size{590, 467}));
    EXPECT_EQ(l.window.caption, (Rect{0, 0, 0, 200}));
    EXPECT_TRUE(l.window.bktrans);
    ASSERT_EQ(l.fonts.size(), 2u);
    EXPECT_EQ(l.fonts[0].face, u"微软雅黑");
    EXPECT_EQ(l.fonts[1].size, 14);
    EXPECT_TRUE(l.fonts[1].bold);
    EXPECT_EQ(l.root.kind, ElementKind::VerticalLayout);
    // A node keeps the line its opening tag is on, not the one where it closes.
    EXPECT_EQ(l.root.line, 5);
    ASSERT_EQ(l.root.children.size(), 1u);
    EXPECT_EQ(l.root.children[0].line, 6);
    EXPECT_EQ(l.root.children[0].children[0].line, 7);
    EXPECT_EQ(*l.root.children[0].children[0].Get<std::u16string>("text"), u"Zandor-安装");
}

TEST(LayoutReader, OversizedLayoutIsRefusedBeforeParsing) {
    std::string xml = Wrap("<Label/>");
    // Blanks after the closing tag are legal XML, so the size is the only thing wrong with this
    // text. The padding alone equals the limit and the layout in front of it takes the total over.
    xml += std::string(kMaxLayoutBytes, ' ');
    const LayoutResult r = ReadLayout(xml);
    EXPECT_FALSE(r.layout);
    // The message has to speak of the size, which shows that this limit caused the refusal.
    EXPECT_NE(r.error.message.find("1 MiB"), std::string::npos);
}

}  // namespace
}  // namespace zandor::ui
