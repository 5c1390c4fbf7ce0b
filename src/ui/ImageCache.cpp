/*
 * Loads images from the skin archives and caches them in three maps: bitmaps by name, decoded
 * pixels by name, and resampled parts by name, source and size. A failed attempt is stored as a
 * null entry, so it is not repeated. Scaled goes through Pixels, and Get uses pixels already held
 * before it decodes by itself. The pointers handed out stay owned by the cache.
 */
#include "ui/ImageCache.h"

#include <cstring>

#include "frame/DebugOut.h"
#include "frame/Text.h"
#include "ui/BackBuffer.h"
#include "ui/PngDecoder.h"
#include "ui/Resample.h"

namespace zandor::ui {

CSkinImage::CSkinImage(UniqueBitmap bitmap, Size size, bool hasAlpha)
    : m_memory(nullptr, std::move(bitmap)), m_size(size), m_hasAlpha(hasAlpha) {}

namespace {

std::optional<Pixmap> Decode(const ZipArchive& base, const ZipArchive* art,
                             const std::string& name) {
    // The archive is chosen by whether the entry exists, not whether it decodes: a broken image in
    // `art` does not fall back to `base`.
    const ZipArchive& zip = art && art->Find(name) ? *art : base;
    std::string error;
    auto bytes = zip.Read(name, &error);
    std::optional<Pixmap> pixmap;
    if (bytes) pixmap = DecodePng(bytes->data(), bytes->size(), &error);
    if (!pixmap) DebugLine(FromUtf8("skin image " + name + ": " + error));
    return pixmap;
}

std::unique_ptr<CSkinImage> ToBitmap(const Pixmap& pixmap) {
    uint32_t* bits = nullptr;
    UniqueBitmap bitmap(CreateDib32(nullptr, {pixmap.width, pixmap.height}, &bits));
    if (!bitmap) {
        DebugLine(u"skin image: out of GDI memory");
        return nullptr;
    }
    // Rows of 32-bit pixels need no padding, so one block copy does; 10 by 10 pixels are 400
    // bytes.
    std::memcpy(bits, pixmap.pixels.data(), pixmap.pixels.size() * 4);
    auto image = std::make_unique<CSkinImage>(std::move(bitmap), Size{pixmap.width, pixmap.height},
                                              pixmap.hasAlpha);
    // An image without a memory DC cannot be drawn from, so it counts as failed.
    if (!image->dc()) return nullptr;
    return image;
}

}  // namespace

const CSkinImage* CImageCache::Get(const std::string& name) {
    auto it = m_images.find(name);
    if (it != m_images.end()) return it->second.get();
    // The null slot is inserted before decoding, so an early failure is remembered too. Map
    // references survive later insertions.
    std::unique_ptr<CSkinImage>& slot = m_images[name];
    auto known = m_pixmaps.find(name);
    if (known != m_pixmaps.end()) {
        if (known->second) slot = ToBitmap(*known->second);
    } else if (auto pixmap = Decode(m_zip, m_art, name)) {
        // These pixels are dropped once the bitmap is made; only Pixels stores them.
        slot = ToBitmap(*pixmap);
    }
    return slot.get();
}

const Pixmap* CImageCache::Pixels(const std::string& name) {
    auto it = m_pixmaps.find(name);
    if (it == m_pixmaps.end()) it = m_pixmaps.emplace(name, Decode(m_zip, m_art, name)).first;
    return it->second ? &*it->second : nullptr;
}

ArtChoice CImageCache::Art(const std::string& name, int dpi) const {
    // A language's own drawing wins over the default language's denser ones: those show the
    // other language's words.
    const ZipArchive& zip = m_art && m_art->Find(name) ? *m_art : m_zip;
    // The lookup sees one archive only, so drawings from the two are not mixed in one choice.
    return ChooseArt(name, dpi,
                     [&zip](const std::string& entry) { return zip.Find(entry) != nullptr; });
}

const CSkinImage* CImageCache::Scaled(const std::string& name, const Rect& source, Size size) {
    const auto key = std::make_tuple(name, source.left, source.top, source.right, source.bottom,
                                     size.cx, size.cy);
    auto it = m_scaled.find(key);
    if (it != m_scaled.end()) return it->second.get();
    std::unique_ptr<CSkinImage>& slot = m_scaled[key];
    if (const Pixmap* pixmap = Pixels(name)) {
        const Pixmap part = Resample(*pixmap, source, size);
        // An empty resample leaves the slot null, and the same request then returns null at once.
        if (!part.pixels.empty()) slot = ToBitmap(part);
    }
    return slot.get();
}

}  // namespace zandor::ui
