#pragma once
// Capture and bitmap primitives: the one window capture of a location pass, cut-outs of it,
// live screen copies and template pictures by resource id.
//
// Coordinates: with the game's browser window as `window`, rectangles are window coordinates
// (relative to the top-left corner of its window rectangle) and address `windowCapture`; with
// the desktop window they are screen coordinates and read the live screen. Rectangles are
// inclusive: (x1, y1, x2, y2) covers (x2 - x1 + 1) x (y2 - y1 + 1) pixels.
//
// Bad input never reads outside an image:
// - a rectangle with x2 < x1 or y2 < y1 gives an empty image;
// - a rectangle wider or taller than kMaxCaptureExtent gives an empty image;
// - the parts of a rectangle that lie outside the source come out black (0x000000), and the
//   image keeps the requested size.

#include <cstdint>

#include "imaging/resources.h"
#include "imaging/template_match.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/types.h"
#include "platform/window_system.h"

namespace corvane::imaging {

using platform::Colour;
using platform::Image;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindowId;

// Largest width or height of a capture or crop; larger requests give an empty image instead
// of an allocation of gigabytes.
using platform::kMaxCaptureExtent;

// The toolkit's process-wide state and the services it reads through. One object, owned by
// the screen reader and passed by reference to every routine that needs it; UI thread only.
class CaptureContext {
  public:
    CaptureContext(platform::WindowSystem& windows, platform::Screen& screen, ResourceStore& resources)
        : windows_(windows), screen_(screen), resources_(resources) {}
    CaptureContext(const CaptureContext&) = delete;
    CaptureContext& operator=(const CaptureContext&) = delete;

    platform::WindowSystem& windows() { return windows_; }
    platform::Screen& screen() { return screen_; }
    ResourceStore& resources() { return resources_; }

    // The browser window's pixels as copied by the last takeWindowCapture; empty before the
    // first one. Window coordinate (x, y) is pixel (x, y).
    Image windowCapture;
    // Per-channel tolerance of the template and colour-point searches made through this
    // context. 0 (exact) except inside a detector's searches; set it with ScopedTolerance.
    std::int32_t matchTolerance = 0;
    // The templates prepared by the searches made through this context.
    MatchPlans matchPlans;

  private:
    platform::WindowSystem& windows_;
    platform::Screen& screen_;
    ResourceStore& resources_;
};

// Sets matchTolerance for the searches of one detector and puts it back to 0 however the
// scope is left (return or exception).
class ScopedTolerance {
  public:
    ScopedTolerance(CaptureContext& context, std::int32_t tolerance) : context_(context) {
        context_.matchTolerance = tolerance;
    }
    ~ScopedTolerance() { context_.matchTolerance = 0; }
    ScopedTolerance(const ScopedTolerance&) = delete;
    ScopedTolerance& operator=(const ScopedTolerance&) = delete;

  private:
    CaptureContext& context_;
};

// Replaces windowCapture with a copy of the screen under `window`'s rectangle, whose right
// and bottom edges are taken as the last column and row: the capture is one column and one
// row larger than the window. False when the screen copy failed; windowCapture is then empty,
// so every later search of the pass finds nothing instead of reading stale or undefined pixels.
bool takeWindowCapture(CaptureContext& context, WindowId window);

// The inclusive rectangle (x1, y1)-(x2, y2): copied live from the screen when `window` is the
// desktop window, otherwise cut from windowCapture (the window itself is not read). A failed
// live copy, or an empty windowCapture, gives an empty image (no count, no match).
Image captureArea(CaptureContext& context, WindowId window, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2);

// captureArea into `out`, whose pixels are reused when it already has the rectangle's size.
void captureAreaInto(CaptureContext& context, WindowId window, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, Image& out);

// A copy of the inclusive rectangle (x1, y1)-(x2, y2) of `source`; see the header comment for
// rectangles outside the source and inverted rectangles.
Image cropBitmap(const Image& source, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The same into `out`, whose pixels are reused when it already has the rectangle's size.
void cropBitmapInto(const Image& source, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    Image& out);

inline Size bitmapSize(const Image& image) {
    return image.size();
}

// The template picture with resource id `id`, or nullptr when there is none. The picture is
// owned by the ResourceStore and lives as long as it does.
const Image* loadBitmapResource(CaptureContext& context, std::int32_t id);

}  // namespace corvane::imaging
