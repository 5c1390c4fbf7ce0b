// A window's skin: the zip archive of layouts and images, opened once per window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ImageCache.h"
#include "ui/ZipArchive.h"

namespace zandor::ui {

struct ByteView {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Resource type of the package and the language it is stored under (Chinese, PRC).
constexpr wchar_t kSkinResourceType[] = L"ZIPRES";
constexpr WORD kSkinLanguage = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Resource "ZIPRES" `id` of `module`, language 2052 first; the bytes live with the module.
std::optional<ByteView> SkinResourceBytes(HMODULE module, int id);
// A language's own art, a zip of images under the skin's entry names: resource "ZIPRES"
// numbered by the language's LANGID (1033 for en-US), absent for a language without any.
std::optional<ByteView> LanguageArtBytes(HMODULE module, int langId);

class CSkinPackage {
public:
    // The bytes must outlive the package.
    static std::unique_ptr<CSkinPackage> Open(ByteView bytes, std::string* error);

    const ZipArchive& Zip() const { return m_zip; }
    // Images are then taken from `art` where it holds them; the bytes must outlive the package.
    bool UseLanguageArt(ByteView art, std::string* error);
    std::optional<std::string> ReadText(std::string_view entry, std::string* error) const;
    CImageCache& Images() { return m_images; }

private:
    explicit CSkinPackage(ZipArchive zip) : m_zip(std::move(zip)), m_images(m_zip) {}

    ZipArchive m_zip;
    CImageCache m_images;
    std::optional<ZipArchive> m_art;
};

}  // namespace zandor::ui
