#pragma once
// The one place where the backends' screen coordinates meet Qt's. The backends (X11, Win32)
// give the cursor and windows in device pixels; Qt places widgets in logical pixels, which are
// device pixels divided by the screen's device pixel ratio when Qt scales the program (a
// display scale of 150 %, QT_SCALE_FACTOR, a high-DPI screen). Each screen keeps its
// top-left corner in both spaces.

#include <QPoint>
#include <QRect>

#include "platform/types.h"

namespace corvane::app {

// A screen as Qt knows it: its logical rectangle and its device pixel ratio.
struct ScreenScale {
    QRect logical;
    double ratio = 1.0;
};

// The logical point of a device point on `screen`.
QPoint logicalFromDevice(platform::Point device, const ScreenScale& screen);

// The logical point of a device point on the desktop's screens (the screen whose device
// rectangle holds it; the primary screen when none does).
QPoint logicalFromDevice(platform::Point device);

// The logical rectangle of a device rectangle (right and bottom exclusive), placed by the
// screen that holds its top-left corner.
QRect logicalFromDevice(const platform::Rect& device);

}  // namespace corvane::app
