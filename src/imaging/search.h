#pragma once
// Colour and sub-image search over images: the colour test, pixel counting, two-colour masks,
// blob search, the loose template match and the colour-point search.
//
// Scanning order is fixed everywhere: rows from the top, each row from the left. The first
// match in that order is the one reported, and the readers rely on it.
//
// Bad input never reads outside an image: an empty image or template, a template larger than
// the image and a missing resource give no match; an empty image counts 0 pixels and masks to
// an empty mask; the blob search over an empty image leaves the list unchanged.

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/capture.h"

namespace corvane::imaging {

// Whether the pixel is within `tolerance` of `colour`: every channel differs by at most
// `tolerance` (channels tested separately; 0 means equal; a negative tolerance admits nothing).
constexpr bool withinTolerance(platform::Pixel pixel, Colour colour, std::int32_t tolerance) {
    const Colour c = platform::pixelToColour(pixel);
    auto near = [tolerance](std::int32_t a, std::int32_t b) {
        return a - b <= tolerance && b - a <= tolerance;
    };
    return near(platform::redOf(c), platform::redOf(colour)) &&
           near(platform::greenOf(c), platform::greenOf(colour)) &&
           near(platform::blueOf(c), platform::blueOf(colour));
}

// Number of pixels of `image` within `tolerance` of `colour`.
std::int32_t countColourPixels(const Image& image, Colour colour, std::int32_t tolerance);

// countColourPixels over captureArea(window, x1, y1, x2, y2); 0 for an empty capture.
std::int32_t countAreaColour(CaptureContext& context, WindowId window, Colour colour, std::int32_t x1,
                             std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t tolerance);

struct ColourMask {
    Image mask;            // same size as the source, only keyColour and otherColour
    bool matched = false;  // at least one pixel was within tolerance of keyColour
};

// Every pixel within `tolerance` of `keyColour` becomes exactly keyColour, every other pixel
// exactly otherColour, so later exact tests can compare colours for equality.
ColourMask makeColourMask(const Image& source, Colour keyColour, Colour otherColour, std::int32_t tolerance);
// The same, replacing the pixels of `image` itself; returns `matched`.
bool makeColourMaskInPlace(Image& image, Colour keyColour, Colour otherColour, std::int32_t tolerance);

// Inclusive rectangle of a blob in the searched image's pixels. For the size limits its width
// is right - left and its height bottom - top (a blob four pixels wide has width 3).
using BlobRect = Rect;

// Appends to `list` the bounding rectangles of the blobs of exactly `colour` (4-connected, or
// 8-connected with `diagonal`) that pass the size limits, in seed order:
// - a blob is seeded at the left end of a run of `colour` that follows a pixel of another
//   colour (the "previous pixel differed" flag carries from the end of one row to the next
//   row and starts clear, so (0, 0) is never a seed);
// - a seed inside (edges included) a rectangle already in `list` is skipped;
// - a blob that touches the image's edge, a 1-pixel blob, and a blob outside
//   minWidth..maxWidth x minHeight..maxHeight are not reported; the fill stops growing once
//   the blob outgrows maxWidth or maxHeight and never nests more than 7000 visits deep;
// - with maxCount not 0 the scan stops as soon as `list` holds more than maxCount rectangles,
//   so it can end with maxCount + 1 (a negative limit stops it after the first rectangle
//   appended);
// - a negative maxWidth or maxHeight admits no blob.
// Rectangles already in `list` count for the seed rule and the limit.
void findColourBlobs(const Image& image, Colour colour, std::int32_t minWidth, std::int32_t minHeight,
                     std::int32_t maxWidth, std::int32_t maxHeight, std::vector<BlobRect>& list,
                     std::int32_t maxCount, bool diagonal);

// The loose template match. A candidate position (X, Y) matches when at most
// trunc(percent / 100 * w * h) template pixels (computed in single precision) differ from the
// image pixel under them by more than `tolerance` in some channel. Candidates are tried in
// row-major order; the first match gives its centre (X + w / 2, Y + h / 2). No match (and
// std::nullopt) when the template or the image is empty or the template is larger than the
// image. A negative percent allows no differing pixel.
std::optional<Point> findImageLoose(const Image& image, const Image& templ, std::int32_t percent,
                                    std::int32_t tolerance);

// findImageLoose over captureArea(window, x1, y1, x2, y2) with context.matchTolerance; the
// centre is returned in the window's (or, for the desktop window, the screen's) coordinates.
std::optional<Point> findImageInAreaLoose(CaptureContext& context, WindowId window, const Image& templ,
                                          std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                          std::int32_t percent);
// The same with the template loaded by resource id; a missing resource gives no match.
std::optional<Point> findResourceImageLoose(CaptureContext& context, WindowId window, std::int32_t id,
                                            std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                            std::int32_t y2, std::int32_t percent);

// The first pixel within `tolerance` of `colour` in the half-open box columns x1..x2-1, rows
// y1..y2-1: rows from y1 down, or with `fromBottom` from y2-1 up, each row from the left.
// The box edges are clamped to 0..width and 0..height. When x1 or y1 is then at the width or
// height, returns false and leaves `point` untouched; otherwise `point` becomes the pixel
// found, or (-1, -1) and false when none is.
bool findColourPoint(const Image& image, Colour colour, Point& point, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, bool fromBottom, std::int32_t tolerance);

}  // namespace corvane::imaging
