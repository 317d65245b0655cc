#include "imaging/capture.h"

#include <algorithm>
#include <cstring>

namespace corvane::imaging {

namespace {

// Extent of an inclusive range, or 0 when it is inverted or too large.
std::int32_t extent(std::int32_t first, std::int32_t last) {
    const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
    return n < 1 || n > kMaxCaptureExtent ? 0 : static_cast<std::int32_t>(n);
}

}  // namespace

bool takeWindowCapture(CaptureContext& context, WindowId window) {
    const Rect r = context.windows().windowRect(window);
    context.windowCapture = Image();
    Image capture = captureArea(context, context.windows().desktopWindow(), r.left, r.top, r.right, r.bottom);
    if (capture.empty())
        return false;
    context.windowCapture = std::move(capture);
    return true;
}

Image captureArea(CaptureContext& context, WindowId window, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2) {
    if (window != context.windows().desktopWindow()) {
        // Before the first capture, or after a failed one, there is nothing to cut: an empty
        // image, not a black one in which a dark template could be "found".
        if (context.windowCapture.empty())
            return Image();
        return cropBitmap(context.windowCapture, x1, y1, x2, y2);
    }
    if (extent(x1, x2) == 0 || extent(y1, y2) == 0)
        return Image();
    Image out;
    if (!context.screen().capture(Rect{x1, y1, x2, y2}, out))
        return Image();
    return out;
}

void captureAreaInto(CaptureContext& context, WindowId window, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, Image& out) {
    if (window != context.windows().desktopWindow() && !context.windowCapture.empty())
        cropBitmapInto(context.windowCapture, x1, y1, x2, y2, out);
    else
        out = captureArea(context, window, x1, y1, x2, y2);
}

Image cropBitmap(const Image& source, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Image out;
    cropBitmapInto(source, x1, y1, x2, y2, out);
    return out;
}

void cropBitmapInto(const Image& source, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    Image& out) {
    const std::int32_t width = extent(x1, x2);
    const std::int32_t height = extent(y1, y2);
    if (width == 0 || height == 0) {
        out = Image();
        return;
    }
    // The part of the rectangle that lies inside the source, in source coordinates (64-bit:
    // the edges may be anywhere in the 32-bit range).
    const std::int64_t left = std::max<std::int64_t>(x1, 0);
    const std::int64_t top = std::max<std::int64_t>(y1, 0);
    const std::int64_t right = std::min<std::int64_t>(x2, static_cast<std::int64_t>(source.width()) - 1);
    const std::int64_t bottom = std::min<std::int64_t>(y2, static_cast<std::int64_t>(source.height()) - 1);
    const bool inside = left == x1 && top == y1 && right == x2 && bottom == y2;
    if (out.width() != width || out.height() != height)
        out = Image(width, height);
    else if (!inside)
        std::fill(out.pixels().begin(), out.pixels().end(), platform::Pixel{0});  // black outside the source
    if (left > right || top > bottom)
        return;
    const auto count = static_cast<std::size_t>(right - left + 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const platform::Pixel* from = source.row(static_cast<std::int32_t>(y)) + left;
        platform::Pixel* to = out.row(static_cast<std::int32_t>(y - y1)) + (left - x1);
        std::memcpy(to, from, count * sizeof(platform::Pixel));
    }
}

const Image* loadBitmapResource(CaptureContext& context, std::int32_t id) {
    return context.resources().bitmap(id);
}

}  // namespace corvane::imaging
