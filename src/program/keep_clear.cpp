/*
 * Computes where the program's window can sit beside the game window without covering it.
 * GamePlacementWatch reports each new game window or rectangle once, so the program's window is
 * moved only when the game's placement changes.
 */
#include "program/keep_clear.h"

#include <algorithm>

namespace corvane::program {

namespace {

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    // Rectangles are half-open, so windows that only touch, with a.right equal to b.left, do not
    // overlap and a gap of 0 is clear.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const platform::Rect& outer, const platform::Rect& r) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// `start` moved into [lo, hi - extent] when that span exists.
int clampInto(int start, int extent, int lo, int hi) {
    // When the extent is larger than the span, lo wins. The window then starts at the screen's
    // edge, and the contains test rejects it.
    return std::max(lo, std::min(start, hi - extent));
}

}  // namespace

std::optional<platform::Point> placementClearOf(const platform::Rect& window, const platform::Rect& game,
                                                const platform::Rect& screen, int gap) {
    if (!overlaps(window, game))
        return std::nullopt;
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    // The coordinate that does not move is the current one pulled onto the screen, so the right
    // and left spots change only x, and below and above change only y.
    const int y = clampInto(window.top, h, screen.top, screen.bottom);
    const int x = clampInto(window.left, w, screen.left, screen.right);
    const platform::Point candidates[] = {
        {game.right + gap, y},     // right
        {game.left - gap - w, y},  // left
        {x, game.bottom + gap},    // below
        {x, game.top - gap - h},   // above
    };
    for (const platform::Point p : candidates) {
        // Example: a 300 x 200 window at (100,100), a game at (200,0)-(800,600), a 1920 x 1080
        // screen and a gap of 8. The right spot is (808,100)-(1108,300), which is on screen and
        // clear, so (808,100) is returned.
        const platform::Rect moved{p.x, p.y, p.x + w, p.y + h};
        if (contains(screen, moved) && !overlaps(moved, game))
            return p;
    }
    return std::nullopt;
}

std::optional<platform::Rect> GamePlacementWatch::newPlacement() {
    const platform::WindowId game = gameWindow_ ? gameWindow_() : platform::kNoWindow;
    if (game == platform::kNoWindow)
        return std::nullopt;
    const platform::Rect rect = windows_.windowRect(game);
    // The same window at the same rectangle was already reported, so nothing new is returned.
    if (game == seenWindow_ && rect == seenRect_)
        return std::nullopt;
    seenWindow_ = game;
    seenRect_ = rect;
    return rect;
}

}  // namespace corvane::program
