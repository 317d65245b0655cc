#pragma once
// PNG reading and writing (libpng). Any colour type and bit depth is read; images are
// written as 8-bit RGB without alpha.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/image.h"

namespace corvane::imaging {

// Decodes a PNG; std::nullopt when the data is not a readable PNG. Transparency is dropped
// (pixels keep their colour channels).
std::optional<platform::Image> decodePng(std::span<const unsigned char> data);
std::optional<platform::Image> readPngFile(const std::filesystem::path& path);

// Encodes an image as PNG; an empty image gives an empty vector.
std::vector<unsigned char> encodePng(const platform::Image& image);
// Writes the PNG to `path` through a temporary file renamed into place; false on failure.
bool writePngFile(const std::filesystem::path& path, const platform::Image& image);

}  // namespace corvane::imaging
