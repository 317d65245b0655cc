#pragma once
// Dialog units: the templates of the program's dialogs are laid out in the units of their
// font, "MS Sans Serif" 8, whose base units at 96 dots per inch are 6 x 13 pixels. A
// horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.

#include <QFont>
#include <QRect>

#include <cstdint>

namespace corvane::app {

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

// The templates' font: a narrow sans serif 8 points high at 96 dots per inch (11 pixels), so
// that the captions fit the controls the templates size for it.
inline QFont dialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

// A control of a template: position and size are converted separately, as dialog creation does.
inline QRect dluRect(int x, int y, int w, int h) {
    return {dluToPixelsX(x), dluToPixelsY(y), dluToPixelsX(w), dluToPixelsY(h)};
}

}  // namespace corvane::app
