#pragma once
// Value types shared by every layer: window ids, points, rectangles, colours.

#include <cstdint>

namespace corvane::platform {

// Opaque window identifier of the backend; 0 means "no window".
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

// A point in whatever coordinate space the caller names (screen, window or image pixels).
// (-1, -1) means "none" wherever a point can be absent.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};
inline constexpr Point kNoPoint{-1, -1};

// Four signed edges. Whether right and bottom are included depends on the routine:
// window rectangles (WindowSystem::windowRect) are the outer frame with right = left + width,
// everything in imaging/ and reading/ is inclusive (right = last column).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    // Extents of a window rectangle (right/bottom exclusive).
    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// A colour as the game's constants are written: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

constexpr std::uint8_t redOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr Colour makeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

}  // namespace corvane::platform
