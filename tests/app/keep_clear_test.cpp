// The main window keeps clear of the game's window: where it goes, and when it moves.

#include "app/keep_clear.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "app/gui_fixture.h"
#include "input/fake_devices.h"

using corvane::app::KeepClearOfGame;
using corvane::app::placementClearOf;
using corvane::platform::Point;
using corvane::platform::Rect;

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
    for (const Case& c : cases) EXPECT_EQ(placementClearOf(c.window, c.game, screen, 8), c.to) << c.what;
}

TEST(KeepClearOfGame, MovesTheWindowOnceForEachPlaceOfTheGame) {
    corvane::app::test::application();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    corvane::testing::FakeWindows windows;
    const corvane::platform::WindowId game = 42;
    windows.windows[game] = {
        {free.left(), free.top(), free.left() + 300, free.top() + 200}, "Chromium", "game"};
    corvane::platform::WindowId found = corvane::platform::kNoWindow;

    QWidget window;
    window.resize(120, 100);
    window.move(free.left() + 250, free.top() + 50);  // where the frame goes
    window.show();
    KeepClearOfGame keep(window, windows, [&] { return found; });
    keep.check();
    EXPECT_EQ(window.frameGeometry().left(), free.left() + 250);  // no game found yet: stays

    found = game;
    keep.check();
    EXPECT_GE(window.frameGeometry().left(), free.left() + 300 + KeepClearOfGame::kGap);
    EXPECT_EQ(window.frameGeometry().top(), free.top() + 50);

    window.move(free.left() + 250, free.top() + 50);  // the user puts it back over the game
    keep.check();
    EXPECT_EQ(window.frameGeometry().left(), free.left() + 250);

    windows.windows[game].rect.right += 20;  // the game window changes size: looked at again
    keep.check();
    EXPECT_GE(window.frameGeometry().left(), free.left() + 320 + KeepClearOfGame::kGap);
}
