#pragma once
// Drawing on Image: the transparent bitmap (white is transparent), its stretched form, and
// block copies. These stand in for the window-system drawing of the panel, so the panel is
// rendered the same way on every platform and can be checked pixel by pixel.

#include "platform/image.h"
#include "platform/types.h"

namespace corvane::display {

// Copies the w x h block of `src` that starts at (sx, sy) to (dx, dy) of `dst`. Pixels
// outside either image are skipped.
void copyBlock(platform::Image& dst, int dx, int dy, const platform::Image& src, int sx, int sy, int w,
               int h);

// Draws `src` with its top-left corner at (x, y); source pixels that are exactly white
// (0xFFFFFF) leave the destination unchanged. Clipped to `dst`.
void drawTransparent(platform::Image& dst, const platform::Image& src, int x, int y);

// Draws `src` stretched to w x h at (x, y), white transparent. Each destination pixel takes
// the average colour of the source pixels it covers; it is transparent when at least half
// of them are white (the stretched one-bit mask). Clipped to `dst`.
void drawTransparentStretched(platform::Image& dst, const platform::Image& src, int x, int y, int w, int h);

}  // namespace corvane::display
