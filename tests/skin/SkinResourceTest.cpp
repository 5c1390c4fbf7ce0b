// The shipped DLL carries the skin package and the window icon where the toolkit looks them
// up: ZIPRES 105 in Chinese (PRC), byte for byte the zip the build packed, and icon group 104.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "FakeHost.h"

namespace {

// The sublanguage sits above the low ten bits: 2 * 1024 + 4 = 2052, the number in the failure
// message below.
const WORD kChinesePrc = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Returns a view into the loaded module, not a copy, so it is valid only while the module stays
// loaded. There is nothing to free. A resource that cannot be loaded gives an empty view, which
// the size checks in the tests catch.
std::string_view ResourceBytes(HMODULE module, HRSRC res) {
    HGLOBAL loaded = LoadResource(module, res);
    if (!loaded) return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module, res)};
}

std::vector<char> PackedZip() {
    // Binary mode keeps the runtime from translating line breaks inside the zip. If the file
    // cannot be opened the result is empty, and the test checks for that before it compares.
    std::ifstream in(ZANDOR_SKIN_ZIP_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR out) {
    // The last parameter carries the address of the caller's vector through the system call.
    // Returning TRUE keeps the enumeration going, so further languages are collected too.
    reinterpret_cast<std::vector<WORD>*>(out)->push_back(lang);
    return TRUE;
}

#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved, type, count;
};
// Takes 14 bytes in the resource. Without the 2-byte packing the DWORD would round the struct up
// to 16, and every entry after the first would be read from the wrong place.
struct GroupIconEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(SkinResource, ZipIsTheBuiltPackageInChinesePrc) {
    fakehost::FakeHost host;
    ASSERT_NE(host.Module(), nullptr);
    HRSRC res = FindResourceExW(host.Module(), L"ZIPRES", MAKEINTRESOURCEW(105), kChinesePrc);
    ASSERT_NE(res, nullptr) << "no ZIPRES 105 in language 2052";
    std::string_view bytes = ResourceBytes(host.Module(), res);
    ASSERT_GE(bytes.size(), 4u);
    // A zip that starts with a file entry begins with these four bytes. The length is given to
    // match the four bytes taken from the resource.
    EXPECT_EQ(bytes.substr(0, 4), std::string_view("PK\3\4", 4));

    std::vector<char> zip = PackedZip();
    ASSERT_FALSE(zip.empty()) << "cannot read " << ZANDOR_SKIN_ZIP_PATH;
    // Has to stop the test on a difference, because std::equal below takes its length from the zip
    // alone and would read past the end of a shorter resource.
    ASSERT_EQ(bytes.size(), zip.size()) << "the DLL embeds another package than the build packed";
    EXPECT_TRUE(std::equal(zip.begin(), zip.end(), bytes.begin()));
}

TEST(SkinResource, ZipExistsInNoOtherLanguage) {
    fakehost::FakeHost host;
    std::vector<WORD> languages;
    EnumResourceLanguagesW(host.Module(), L"ZIPRES", MAKEINTRESOURCEW(105), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    // Compares the whole list, so a second language fails as surely as a missing Chinese one.
    EXPECT_EQ(languages, std::vector<WORD>{kChinesePrc});
}

TEST(SkinResource, IconGroupHasTheThreeSizesAndLoads) {
    fakehost::FakeHost host;
    HMODULE module = host.Module();
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(104), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr) << "no icon group 104";
    std::string_view dir = ResourceBytes(module, group);
    ASSERT_GE(dir.size(), sizeof(GroupIconHeader));
    GroupIconHeader header;
    std::memcpy(&header, dir.data(), sizeof header);
    // Type 1 is an icon group; a cursor group has 2.
    ASSERT_EQ(header.type, 1);
    // The count in the header must account for the whole resource: three entries give 6 + 3 * 14 =
    // 48 bytes. This also keeps the reads in the loop inside the data.
    ASSERT_EQ(dir.size(), sizeof header + header.count * sizeof(GroupIconEntry));

    std::set<int> sizes;
    for (int i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        // Copied out because the entries lie at offsets 6, 20, 34 and so on, which are not aligned
        // for a DWORD.
        std::memcpy(&entry, dir.data() + sizeof header + i * sizeof entry, sizeof entry);
        SCOPED_TRACE(entry.width);
        EXPECT_EQ(entry.width, entry.height);
        sizes.insert(entry.width);
        // The group holds only descriptions. The image itself is a separate RT_ICON resource,
        // found by the id in the entry.
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        std::string_view bits = ResourceBytes(module, image);
        // The function takes a pointer to non-const bytes, hence the cast. TRUE asks for an icon
        // instead of a cursor.
        HICON icon = CreateIconFromResourceEx(
            reinterpret_cast<BYTE*>(const_cast<char*>(bits.data())), static_cast<DWORD>(bits.size()),
            TRUE, 0x00030000, entry.width, entry.height, 0);
        EXPECT_NE(icon, nullptr);
        if (icon) DestroyIcon(icon);
    }
    // A set, so several entries of one size would count once; what matters is that these sizes and
    // no others occur.
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));

    // The way the windows set their big and small icons.
    for (int size : {16, 32}) {
        // Loaded without LR_SHARED, so the icon belongs to the test and has to be destroyed.
        auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(104), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon) DestroyIcon(icon);
    }
}

}  // namespace
