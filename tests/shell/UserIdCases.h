// Installer file names and the user id that SaveVipNum takes from them. Shared by the
// portable rule's test and the real runs under Wine.
#pragma once

namespace shelltest {

struct UserIdCase {
    const char16_t* name;  // below a folder whose path holds no "_" and no ".exe"
    const char16_t* userId;
};

inline constexpr UserIdCase kUserIdCases[] = {
    {u"viewer_setup_1025.exe", u"1025"},
    {u"setup.exe", u"8"},
    {u"setup_0.exe", u"8"},
    {u"setup_abc.exe", u"8"},
    {u"SETUP_12.EXE", u"8"},       // ".exe" is matched with its case
    {u"setup_12ab.exe", u"12ab"},  // the whole text, not only its number
    {u"setup_-5.exe", u"8"},
    {u"setup_+5.exe", u"+5"},  // one sign and leading blanks read as a number does
    {u"setup_ 7.exe", u" 7"},
    {u"setup_99999999999.exe", u"99999999999"},
    {u"my_dir\\setup.exe", u"8"},  // "dir\setup" is no number
    {u"dl_7\\setup.exe", u"7\\setup"},
};

}  // namespace shelltest
