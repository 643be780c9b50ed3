// PNG files of the build's pictures (the icons, the screenshots): RGBA,
// compressed by libpng.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pngfile {

// An RGBA PNG, compressed by libpng; empty when it cannot be encoded.
inline std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    png.resize(size);
    return png;
}

// Writes a PNG whole; false, with no file left, when that fails.
inline bool writePng(const std::string& name, const std::vector<uint8_t>& png) {
    if (png.empty()) return false;
    std::FILE* f = std::fopen(name.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(name.c_str());
    return ok;
}

}  // namespace pngfile
