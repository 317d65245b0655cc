#include "platform/chromium_geometry.h"

#include <cstdlib>

namespace corvane::platform::chromium {

namespace {

// Columns left out at each side of a row: the frame and the rounded corners beside it.
constexpr std::int32_t kSideMargin = kBorder + 8;
// Two pixels of a line differ by at most this much on every channel.
constexpr int kLineTolerance = 6;

bool near(Pixel a, Pixel b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > kLineTolerance)
            return false;
    }
    return true;
}

// Whether row y is one colour over the left half of the window (every other pixel looked at);
// its colour. The right half is left out: the bubbles Chromium opens from its address box
// (the zoom level after Ctrl+0) hang over the chrome's end there.
bool uniformRow(const Image& image, std::int32_t y, Pixel& colour) {
    const std::int32_t left = kSideMargin;
    const std::int32_t right = image.width() / 2;
    colour = image.pixel(left, y);
    for (std::int32_t x = left + 2; x < right; x += 2)
        if (!near(image.pixel(x, y), colour))
            return false;
    return true;
}

}  // namespace

std::optional<std::int32_t> findPageTop(const Image& client) {
    if (client.width() < 2 * kSideMargin + 16)
        return std::nullopt;
    const std::int32_t last = std::min(client.height() - 2, kMaxTopChrome);
    // The line that closes the chrome: a one-pixel row of one colour, under at least two rows
    // of the toolbar's (or the bookmarks bar's) own plain colour, and over a row of another
    // colour (the page's first). Rows of the toolbar with buttons or the address box in them
    // are not of one colour, so the first such line from the top is the chrome's last row.
    Pixel above2 = 0, above1 = 0, line = 0;
    bool plain2 = false, plain1 = false;
    for (std::int32_t y = 0; y <= last; ++y) {
        const bool plain = uniformRow(client, y, line);
        if (y >= kMinTopChrome && plain && plain1 && plain2 && near(above1, above2) && !near(line, above1)) {
            Pixel next = 0;
            const bool nextPlain = uniformRow(client, y + 1, next);
            if (!nextPlain || !near(next, line))
                return y + 1;
        }
        above2 = above1;
        plain2 = plain1;
        above1 = line;
        plain1 = plain;
    }
    return std::nullopt;
}

}  // namespace corvane::platform::chromium
