// Keeping clear of the game under display scaling: the backend gives the game's window in
// device pixels, Qt places the main window in logical pixels. Run at QT_SCALE_FACTOR 1, 1.5
// and 2 (CMake).

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "app/keep_clear.h"
#include "input/fake_devices.h"

namespace corvane::app {
namespace {

// A game window half the screen wide or more, in device pixels, and the main window over it:
// the main window goes just right of the game, wherever the scale puts it in logical pixels.
TEST(KeepClearScale, TheWindowGoesBesideTheGameInDevicePixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen->devicePixelRatio();
    const QRect free = screen->availableGeometry();  // logical
    const auto device = [&](int logical, int origin) {
        return origin + static_cast<int>(std::lround((logical - origin) * ratio));
    };
    const int screenWidth = device(free.right() + 1, free.left()) - free.left();
    const int screenHeight = device(free.bottom() + 1, free.top()) - free.top();

    testing::FakeWindows windows;
    const platform::WindowId game = 7;
    const platform::Rect gameRect{free.left(), free.top(), free.left() + screenWidth * 5 / 8,
                                  free.top() + screenHeight / 2};
    windows.windows[game] = {gameRect, "Chromium", "game"};

    QWidget window;
    window.resize(free.width() / 8, free.height() / 4);
    window.move(free.left() + free.width() / 4, free.top() + free.height() / 8);  // over the game
    window.show();
    QApplication::processEvents();
    KeepClearOfGame keep(window, windows, [&] { return game; });
    keep.check();

    const QRect frame = window.frameGeometry();
    const int left = device(frame.left(), free.left());
    EXPECT_GE(left, gameRect.right) << "still over the game at scale " << ratio;
    EXPECT_LE(left, gameRect.right + static_cast<int>(std::ceil((KeepClearOfGame::kGap + 1) * ratio)))
        << "not beside the game at scale " << ratio;
    EXPECT_EQ(frame.top(), free.top() + free.height() / 8) << "moved only sideways";
}

}  // namespace
}  // namespace corvane::app
