#pragma once
// Screen: reading pixels of the live desktop.

#include <cstdint>

#include "platform/image.h"
#include "platform/types.h"

namespace corvane::platform {

// The largest width or height of a capture, a crop or a cut-out: the extent of an X11
// drawable (signed 16 bits) and far beyond any screen. Every backend refuses larger
// rectangles (false, empty image) instead of allocating them, and the imaging toolkit gives
// an empty image for them.
inline constexpr std::int32_t kMaxCaptureExtent = 32767;

class Screen {
  public:
    virtual ~Screen() = default;

    // Copies the inclusive screen rectangle (x1, y1)-(x2, y2) into `out`, which is always
    // resized to (x2-x1+1) x (y2-y1+1) (empty when either extent is below 1). Parts outside
    // the screen come out black. Returns false when the system copy failed; `out` is then
    // still of the requested size, with unspecified content.
    virtual bool capture(const Rect& inclusive, Image& out) = 0;
    // Size of the primary screen in pixels.
    virtual Size primarySize() const = 0;
    // Dots per inch of the screen on each axis (96 at 100 % scaling).
    virtual Size dotsPerInch() const = 0;
};

}  // namespace corvane::platform
