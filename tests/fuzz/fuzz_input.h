#pragma once
// The byte formats of the structured fuzz targets: numbers and pictures taken from the front
// of the input in order (missing bytes read as 0), and the writer that makes seeds in the same
// format from the program's own pictures.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/image.h"

namespace corvane::fuzz {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() {
        return static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16);
    }
    bool flag() { return (u8() & 1) != 0; }
    // A number in lo..hi (inclusive) from two bytes.
    std::int32_t range(std::int32_t lo, std::int32_t hi) {
        const auto span = static_cast<std::uint32_t>(hi - lo) + 1;
        return lo + static_cast<std::int32_t>(u16() % span);
    }
    // A string of up to 255 bytes, its length first.
    std::string text() {
        const std::size_t n = std::min<std::size_t>(u8(), left());
        std::string s(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return s;
    }
    // Every byte not yet taken.
    std::string rest() {
        const std::size_t n = left();
        std::string s(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return s;
    }
    std::size_t left() const { return size_ - std::min(pos_, size_); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A picture: width and height (1..maxWidth, 1..maxHeight), a palette of 1 to 16 colours, then
// one byte per pixel choosing its colour (the unused byte of every pixel set from the input
// too, which no routine may look at). Few colours make the blobs, glyphs and matches the
// routines look for.
inline platform::Image picture(Input& in, std::int32_t maxWidth, std::int32_t maxHeight) {
    const std::int32_t w = in.range(1, maxWidth), h = in.range(1, maxHeight);
    const int colours = in.u8() % 16 + 1;
    std::vector<platform::Pixel> palette(static_cast<std::size_t>(colours));
    for (auto& c : palette) c = in.u32();
    platform::Image img(w, h);
    for (auto& p : img.pixels()) p = palette[in.u8() % palette.size()];
    return img;
}

class Output {
  public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void flag(bool v) { u8(v ? 1 : 0); }
    void range(std::int32_t lo, std::int32_t v) { u16(static_cast<std::uint16_t>(v - lo)); }
    void text(const std::string& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(),
                     s.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(s.size(), 255)));
    }
    void rest(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }

    // The picture in the format `picture` reads; the 16 commonest colours are kept and every
    // other pixel takes the nearest of them.
    void picture(const platform::Image& img) {
        range(1, img.width());
        range(1, img.height());
        std::map<platform::Pixel, int> counts;
        for (auto p : img.pixels()) ++counts[p & 0xFFFFFF];
        std::vector<std::pair<int, platform::Pixel>> byCount;
        for (auto [p, n] : counts) byCount.emplace_back(-n, p);
        std::sort(byCount.begin(), byCount.end());
        byCount.resize(std::min<std::size_t>(byCount.size(), 16));
        u8(static_cast<std::uint8_t>(byCount.size() - 1));
        for (auto [n, p] : byCount) u32(p);
        for (auto p : img.pixels()) {
            std::size_t best = 0;
            int bestDistance = 1 << 30;
            for (std::size_t i = 0; i < byCount.size(); ++i) {
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    d += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                  static_cast<int>((byCount[i].second >> shift) & 0xFF));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            u8(static_cast<std::uint8_t>(best));
        }
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace corvane::fuzz
