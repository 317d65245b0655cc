// The main window keeps clear of the game's window: when it moves (where to: tests/program).

#include "app/keep_clear.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "app/gui_fixture.h"
#include "input/fake_devices.h"

using corvane::app::KeepClearOfGame;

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
