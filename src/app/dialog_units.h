#pragma once
// Dialog units in Qt's terms: the templates' font, and a control's rectangle from the
// conversions every front end shares (program/dialog_units.h).

#include <QFont>
#include <QRect>

#include "program/dialog_units.h"

namespace corvane::app {

using program::dluToPixelsX;
using program::dluToPixelsY;

// The templates' font: a narrow sans serif 8 points high at 96 dots per inch (11 pixels), so
// that the captions fit the controls the templates size for it.
inline QFont dialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

inline QRect toQRect(program::DialogRect r) {
    return {r.x, r.y, r.width, r.height};
}

// A control of a template, in pixels.
inline QRect dluRect(program::DialogRect units) {
    return toQRect(program::dluToPixels(units));
}
inline QRect dluRect(int x, int y, int w, int h) {
    return dluRect(program::DialogRect{x, y, w, h});
}

}  // namespace corvane::app
