#pragma once
// Dialog units: the templates of the program's dialogs are laid out in the units of their
// font, "MS Sans Serif" 8, whose base units at 96 dots per inch are 6 x 13 pixels. A
// horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Every front end places the templates' controls with these conversions.

#include <cstdint>

namespace corvane::program {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// a * b / c rounded to the nearest integer, halves away from zero (Windows' MulDiv).
constexpr int mulDiv(int a, int b, int c) {
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

constexpr int dluToPixelsX(int units) {
    return mulDiv(units, kBaseUnitX, 4);
}
constexpr int dluToPixelsY(int units) {
    return mulDiv(units, kBaseUnitY, 8);
}

// A rectangle by its top-left corner and size, in dialog units or in pixels.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const DialogRect&, const DialogRect&) = default;
};

// A control of a template in pixels: position and size are converted separately, as dialog
// creation does.
constexpr DialogRect dluToPixels(DialogRect units) {
    return {dluToPixelsX(units.x), dluToPixelsY(units.y), dluToPixelsX(units.width),
            dluToPixelsY(units.height)};
}

}  // namespace corvane::program
