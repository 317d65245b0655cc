#pragma once
// The PNG codec under imaging/png.h: libpng where the system has it, stb_image on Windows.
// Both give the same pixels for every file the program embeds or reads.

#include <span>
#include <vector>

#include "platform/image.h"

namespace corvane::imaging {

// Decodes a PNG whose signature has been checked into BGRX pixels (alpha dropped, 16-bit
// channels cut to their high byte); false when the data is not readable.
bool decodeInto(std::span<const unsigned char> data, platform::Image& out);
// Encodes a non-empty image as an 8-bit RGB PNG.
bool encodeInto(const platform::Image& image, std::vector<unsigned char>& out);

}  // namespace corvane::imaging
