#pragma once
// Where the program's window goes so that it does not cover the game it plays: a window in
// front of the game hides what the reader must see, and takes the clicks meant for the game.
// Each GUI moves its main window with this when the game's window is found, or moves or changes
// size (and leaves a user who then puts the window over the game alone until it changes again).

#include <optional>

#include "platform/types.h"

namespace corvane::program {

// Where a window whose frame is `window` goes so that it does not overlap `game`, inside
// `screen` (all in screen coordinates, right and bottom exclusive), `gap` pixels away from the
// game: on its right, else its left, else below, else above, moving as little as it can.
// Nothing when the two do not overlap, or when the window fits on no side.
std::optional<platform::Point> placementClearOf(const platform::Rect& window, const platform::Rect& game,
                                                const platform::Rect& screen, int gap);

}  // namespace corvane::program
