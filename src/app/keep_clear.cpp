#include "app/keep_clear.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace corvane::app {

namespace {

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const platform::Rect& outer, const platform::Rect& r) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// `start` moved into [lo, hi - extent] when that span exists.
int clampInto(int start, int extent, int lo, int hi) {
    return std::max(lo, std::min(start, hi - extent));
}

}  // namespace

std::optional<platform::Point> placementClearOf(const platform::Rect& window, const platform::Rect& game,
                                                const platform::Rect& screen, int gap) {
    if (!overlaps(window, game))
        return std::nullopt;
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    const int y = clampInto(window.top, h, screen.top, screen.bottom);
    const int x = clampInto(window.left, w, screen.left, screen.right);
    const platform::Point candidates[] = {
        {game.right + gap, y},     // right
        {game.left - gap - w, y},  // left
        {x, game.bottom + gap},    // below
        {x, game.top - gap - h},   // above
    };
    for (const platform::Point p : candidates) {
        const platform::Rect moved{p.x, p.y, p.x + w, p.y + h};
        if (contains(screen, moved) && !overlaps(moved, game))
            return p;
    }
    return std::nullopt;
}

KeepClearOfGame::KeepClearOfGame(QWidget& window, const platform::WindowSystem& windows,
                                 std::function<platform::WindowId()> gameWindow)
    : window_(window), windows_(windows), gameWindow_(std::move(gameWindow)) {
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
    timer_.start(kCheckMs);
}

void KeepClearOfGame::check() {
    const platform::WindowId game = gameWindow_ ? gameWindow_() : platform::kNoWindow;
    if (game == platform::kNoWindow || !window_.isVisible() || window_.isMinimized())
        return;
    const platform::Rect rect = windows_.windowRect(game);
    if (game == seenWindow_ && rect == seenRect_)
        return;  // looked at already: the user may put the window where they like
    seenWindow_ = game;
    seenRect_ = rect;

    const QRect frame = window_.frameGeometry();
    const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (screen == nullptr)
        screen = window_.screen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    const auto to = placementClearOf(
        {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()}, rect,
        {free.left(), free.top(), free.left() + free.width(), free.top() + free.height()}, kGap);
    if (to)
        window_.move(to->x, to->y);  // a top-level window's position is its frame's
}

}  // namespace corvane::app
