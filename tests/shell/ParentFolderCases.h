// Paths and their parent folder by the installer's parent-folder rule, from its documented
// examples. Shared by the portable rule's test and the GetParentFolder export's test.
#pragma once

namespace shelltest {

struct ParentFolderCase {
    const char16_t* path;
    const char16_t* parent;
};

inline constexpr ParentFolderCase kParentFolderCases[] = {
    {u"C:\\Program Files\\Zandor\\", u"C:\\Program Files"},
    {u"C:\\Program Files\\Zandor", u"C:\\Program Files"},
    {u"D:\\Apps\\RozidUri\\2.0", u"D:\\Apps\\RozidUri"},
    {u"D:\\Apps\\RozidUri\\2.0\\", u"D:\\Apps\\RozidUri"},
    {u"D:\\ab\\c", u"D:\\ab"},
    {u"D:\\a\\b\\\\", u"D:\\a\\b"},      // only one of two trailing backslashes goes
    {u"C:\\Zandor", u"C:\\Zandor"},      // the parent C: is too short
    {u"C:\\Zandor\\", u"C:\\Zandor\\"},  // ... and the argument comes back as given
    {u"C:\\", u"C:\\"},
    {u"C:", u"C:"},
    {u"Zandor", u"Zandor"},  // no backslash: the text itself
    {u"abc\\d", u"abc\\d"},  // a 3-character parent is still too short
    {u"abcd\\e", u"abcd"},
    {u"", u""},
};

}  // namespace shelltest
