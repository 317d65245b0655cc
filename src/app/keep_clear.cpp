#include "app/keep_clear.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/device_pixels.h"

namespace corvane::app {

KeepClearOfGame::KeepClearOfGame(QWidget& window, const platform::WindowSystem& windows,
                                 std::function<platform::WindowId()> gameWindow)
    : window_(window), watch_(windows, std::move(gameWindow)) {
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
    timer_.start(kCheckMs);
}

void KeepClearOfGame::check() {
    if (!window_.isVisible() || window_.isMinimized())
        return;
    // Each placement of the game once: the user may then put the window where they like.
    const std::optional<platform::Rect> game = watch_.newPlacement();
    if (!game)
        return;
    // The backend gives the game's window in device pixels; Qt places the window in logical ones.
    const QRect logical = logicalFromDevice(*game);
    const platform::Rect rect{logical.left(), logical.top(), logical.left() + logical.width(),
                              logical.top() + logical.height()};

    const QRect frame = window_.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(logical.center());
    if (screen == nullptr)
        screen = window_.screen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    const auto to = program::placementClearOf(
        {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()}, rect,
        {free.left(), free.top(), free.left() + free.width(), free.top() + free.height()}, kGap);
    if (to)
        window_.move(to->x, to->y);  // a top-level window's position is its frame's
}

}  // namespace corvane::app
