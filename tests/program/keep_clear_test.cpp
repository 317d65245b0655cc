// Where the program's window goes to keep clear of the game's window.

#include "program/keep_clear.h"

#include <gtest/gtest.h>

using corvane::platform::Point;
using corvane::platform::Rect;
using corvane::program::placementClearOf;

// Each case traces one side. In the first, the game's right edge 856 plus the gap of 8 passed
// below puts the window's left at 864. In the second, 700 − 8 − 234 (the window's width) gives 458
// on the left.
TEST(PlacementClearOf, GoesToTheFirstSideWithRoomMovingAsLittleAsItCan) {
    const Rect screen{0, 0, 1600, 1200};
    const Rect game{0, 0, 856, 691};
    struct Case {
        const char* what;
        Rect window;
        Rect game;
        std::optional<Point> to;
    };
    const Case cases[] = {
        {"over the game's right edge: to its right, same height",
         {685, 420, 919, 830},
         game,
         Point{864, 420}},
        {"no room on the right: to the left", {1300, 100, 1534, 510}, {700, 0, 1600, 900}, Point{458, 100}},
        {"no room on either side: below, same column",
         {300, 100, 534, 510},
         {0, 0, 1600, 700},
         Point{300, 708}},
        {"only room above", {300, 900, 534, 1110}, {0, 300, 1600, 1200}, Point{300, 82}},
        {"kept on the screen when it sticks out at the bottom", {685, 600, 919, 1300}, game, Point{864, 500}},
        {"beside the game already: stays", {864, 0, 1098, 410}, game, std::nullopt},
        {"no room anywhere: stays", {100, 100, 334, 510}, screen, std::nullopt},
    };
    // The fifth case is 700 high, so its top is pulled up to 1200 − 700 = 500 to stay on the
    // screen. The fourth goes above at 300 − 8 − 210 = 82.
    for (const Case& c : cases) EXPECT_EQ(placementClearOf(c.window, c.game, screen, 8), c.to) << c.what;
}
