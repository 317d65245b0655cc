/*
 * Renders into platform Image buffers by reading and writing pixels directly, and treats pure
 * white in the low 24 bits as transparent. copyBlock copies a rectangle, clipped to both images.
 * drawTransparent overlays an image at its own size. drawTransparentStretched box-filters the
 * source to a target size: it averages each covered source block per channel and skips blocks that
 * are at least half white.
 */
#include "display/drawing.h"

#include <algorithm>

namespace corvane::display {

using platform::Image;
using platform::Pixel;

namespace {
constexpr Pixel kWhite = 0x00FFFFFF;
bool isWhite(Pixel p) {
    // The top byte is masked off, so a pixel counts as white whatever its high byte holds.
    return (p & 0x00FFFFFF) == kWhite;
}
}  // namespace

void copyBlock(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (dst.contains(dx + i, dy + j) && src.contains(sx + i, sy + j))
                dst.setPixel(dx + i, dy + j, src.pixel(sx + i, sy + j));
        }
    }
}

void drawTransparent(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j) {
        for (int i = 0; i < src.width(); ++i) {
            Pixel p = src.pixel(i, j);
            // Each written pixel has its top byte cleared, so the destination gets only the three
            // colour channels.
            if (!isWhite(p) && dst.contains(x + i, y + j))
                dst.setPixel(x + i, y + j, p & 0x00FFFFFF);
        }
    }
}

void drawTransparentStretched(Image& dst, const Image& src, int x, int y, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0)
        return;
    // The sizes are held as long long so that j * sh and (j + 1) * sh cannot overflow int.
    const long long sw = src.width(), sh = src.height();
    for (int j = 0; j < h; ++j) {
        if (y + j < 0 || y + j >= dst.height())
            continue;
        // Source rows [y0, y1) covered by destination row j (at least one).
        const int y0 = static_cast<int>(j * sh / h);
        // Example: a 100-row source drawn 40 rows high gives row 0 source rows [0, 2) and row 1
        // rows [2, 5). When the target is taller than the source, y1 can equal y0, and max keeps
        // one row.
        const int y1 = std::max(y0 + 1, static_cast<int>((j + 1) * sh / h));
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= dst.width())
                continue;
            const int x0 = static_cast<int>(i * sw / w);
            const int x1 = std::max(x0 + 1, static_cast<int>((i + 1) * sw / w));
            unsigned b = 0, g = 0, r = 0, whites = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    Pixel p = src.pixel(sx, sy);
                    b += p & 0xFF;
                    g += (p >> 8) & 0xFF;
                    r += (p >> 16) & 0xFF;
                    whites += isWhite(p) ? 1u : 0u;
                    ++n;
                }
            }
            // A pixel is transparent when whites are half of the block or more: 2 whites of 4 skip
            // the pixel, while 1 white of 4 draws the average.
            if (whites * 2 >= n)
                continue;
            // n is never 0, since every block spans at least one row and one column.
            dst.setPixel(x + i, y + j, (b / n) | ((g / n) << 8) | ((r / n) << 16));
        }
    }
}

}  // namespace corvane::display
