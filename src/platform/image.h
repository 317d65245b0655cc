#pragma once
// Image: the one pixel container of the program (screen captures, templates, masks, artwork).

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace corvane::platform {

// A pixel as stored in memory: bytes blue, green, red, unused (the capture format of X11
// and Win32). Read as a little-endian 32-bit word that is 0xXXRRGGBB.
using Pixel = std::uint32_t;

// The single conversion point between stored pixels and 0x00BBGGRR colours.
constexpr Colour pixelToColour(Pixel p) {
    return makeColour(static_cast<std::uint8_t>((p >> 16) & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
                      static_cast<std::uint8_t>(p & 0xFF));
}
constexpr Pixel colourToPixel(Colour c) {
    return static_cast<Pixel>(blueOf(c)) | (static_cast<Pixel>(greenOf(c)) << 8) |
           (static_cast<Pixel>(redOf(c)) << 16);
}

// 32-bit BGRX pixels, rows top-down, no padding. A default-constructed image is empty
// (0 x 0). Pixel (x, y) is at index y * width + x. The unused byte is always written as 0
// by the program, but readers must ignore it.
class Image {
  public:
    Image() = default;
    Image(std::int32_t width, std::int32_t height, Pixel fill = 0)
        : width_(width > 0 && height > 0 ? width : 0),
          height_(width > 0 && height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    Size size() const { return {width_, height_}; }
    bool empty() const { return pixels_.empty(); }

    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Unchecked access; callers keep (x, y) inside the image.
    Pixel pixel(std::int32_t x, std::int32_t y) const { return pixels_[index(x, y)]; }
    void setPixel(std::int32_t x, std::int32_t y, Pixel p) { pixels_[index(x, y)] = p; }
    Colour colourAt(std::int32_t x, std::int32_t y) const { return pixelToColour(pixel(x, y)); }
    void setColour(std::int32_t x, std::int32_t y, Colour c) { setPixel(x, y, colourToPixel(c)); }

    const Pixel* row(std::int32_t y) const { return pixels_.data() + index(0, y); }
    Pixel* row(std::int32_t y) { return pixels_.data() + index(0, y); }
    const std::vector<Pixel>& pixels() const { return pixels_; }
    std::vector<Pixel>& pixels() { return pixels_; }

    friend bool operator==(const Image&, const Image&) = default;

  private:
    std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace corvane::platform
