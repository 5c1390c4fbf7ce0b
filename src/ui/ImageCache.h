// Skin images decoded on first use, once, into bitmaps ready for alpha blending.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <tuple>
#include <memory>
#include <string>
#include <string_view>

#include "ui/ArtScale.h"
#include "ui/Gdi.h"
#include "ui/PngDecoder.h"
#include "ui/ZipArchive.h"

namespace zandor::ui {

class CSkinImage {
public:
    CSkinImage(UniqueBitmap bitmap, Size size, bool hasAlpha);
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // A memory DC that holds the bitmap, the source of AlphaBlend.
    HDC dc() const { return m_memory.dc(); }
    Size size() const { return m_size; }
    bool hasAlpha() const { return m_hasAlpha; }

private:
    MemoryDc m_memory;
    Size m_size;
    bool m_hasAlpha;
};

class CImageCache {
public:
    explicit CImageCache(const ZipArchive& zip) : m_zip(zip) {}
    // Images `art` holds are read from it instead; set before the first image is asked for.
    void UseLanguageArt(const ZipArchive* art) { m_art = art; }

    // Null when the entry is missing or is no usable PNG; that is traced once.
    const CSkinImage* Get(const std::string& name);
    // `source` of the image resampled to `size`, made once per distinct request.
    const CSkinImage* Scaled(const std::string& name, const Rect& source, Size size);
    // The decoded pixels, kept for cutting scaled parts from them; null as for Get.
    const Pixmap* Pixels(const std::string& name);
    // The drawing of `name` that serves `dpi`, among the entries of the package.
    ArtChoice Art(const std::string& name, int dpi) const;
    // Whether the image was asked for: images are decoded when first drawn.
    bool Tried(const std::string& name) const {
        return m_images.count(name) || m_pixmaps.count(name);
    }

private:
    const ZipArchive& m_zip;
    const ZipArchive* m_art = nullptr;
    std::map<std::string, std::unique_ptr<CSkinImage>, std::less<>> m_images;  // null: failed
    // Only a scaled window keeps the decoded pixels, to cut its frames from them.
    std::map<std::string, std::optional<Pixmap>> m_pixmaps;
    std::map<std::tuple<std::string, int, int, int, int, int, int>, std::unique_ptr<CSkinImage>>
        m_scaled;
};

}  // namespace zandor::ui
