#pragma once
// Where the program's window goes so that it does not cover the game it plays: a window in
// front of the game hides what the reader must see, and takes the clicks meant for the game.
// Each GUI moves its main window with this when the game's window is found, or moves or changes
// size (and leaves a user who then puts the window over the game alone until it changes again).

#include <functional>
#include <optional>

#include "platform/types.h"
#include "platform/window_system.h"

namespace corvane::program {

// Where a window whose frame is `window` goes so that it does not overlap `game`, inside
// `screen` (all in screen coordinates, right and bottom exclusive), `gap` pixels away from the
// game: on its right, else its left, else below, else above, moving as little as it can.
// Nothing when the two do not overlap, or when the window fits on no side.
std::optional<platform::Point> placementClearOf(const platform::Rect& window, const platform::Rect& game,
                                                const platform::Rect& screen, int gap);

// The game's window as the keep-clear timers look at it: each placement of it (the window and
// its rectangle) is told once, so a user who then puts the program's window over the game is
// left alone until the game's window moves, changes size or is another.
class GamePlacementWatch {
  public:
    // `gameWindow` names the game's window (platform::kNoWindow while there is none); its
    // rectangle comes from `windows`.
    GamePlacementWatch(const platform::WindowSystem& windows, std::function<platform::WindowId()> gameWindow)
        : windows_(windows), gameWindow_(std::move(gameWindow)) {}

    // The game's rectangle when there is a game window whose placement was not told yet.
    std::optional<platform::Rect> newPlacement();

  private:
    const platform::WindowSystem& windows_;
    std::function<platform::WindowId()> gameWindow_;
    platform::WindowId seenWindow_ = platform::kNoWindow;
    platform::Rect seenRect_{};
};

}  // namespace corvane::program
