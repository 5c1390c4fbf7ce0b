/*
 * Finds skin archives among a module's resources and opens them as packages. The lookups return
 * views into resource memory without copying; a package then reads its entries from the zip opened
 * over such a view. A second zip of language art can be laid over the images, while texts still
 * come from the skin's own zip.
 */
#include "ui/SkinPackage.h"

namespace zandor::ui {

namespace {

std::optional<ByteView> BytesOf(HMODULE module, HRSRC found) {
    if (!found) return std::nullopt;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) return std::nullopt;
    return ByteView{static_cast<const uint8_t*>(bytes), size};
}

}  // namespace

std::optional<ByteView> SkinResourceBytes(HMODULE module, int id) {
    HRSRC found = FindResourceExW(module, kSkinResourceType, MAKEINTRESOURCEW(id), kSkinLanguage);
    if (!found) found = FindResourceW(module, MAKEINTRESOURCEW(id), kSkinResourceType);
    return BytesOf(module, found);
}

std::optional<ByteView> LanguageArtBytes(HMODULE module, int langId) {
    // MAKEINTRESOURCEW keeps only 16 bits, so 66569 would otherwise find the art of 1033.
    if (langId <= 0 || langId > 0xFFFF) return std::nullopt;
    return BytesOf(module, FindResourceW(module, MAKEINTRESOURCEW(langId), kSkinResourceType));
}

bool CSkinPackage::UseLanguageArt(ByteView art, std::string* error) {
    m_art = ZipArchive::Open(art.data, art.size, error);
    // The image cache gets a pointer into m_art, or null when opening failed, which also drops art
    // set earlier.
    m_images.UseLanguageArt(m_art ? &*m_art : nullptr);
    return m_art.has_value();
}

std::unique_ptr<CSkinPackage> CSkinPackage::Open(ByteView bytes, std::string* error) {
    auto zip = ZipArchive::Open(bytes.data, bytes.size, error);
    if (!zip) return nullptr;
    return std::unique_ptr<CSkinPackage>(new CSkinPackage(std::move(*zip)));
}

std::optional<std::string> CSkinPackage::ReadText(std::string_view entry,
                                                  std::string* error) const {
    auto bytes = m_zip.Read(entry, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace zandor::ui
