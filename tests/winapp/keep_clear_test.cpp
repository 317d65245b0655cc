// The main window keeps clear of the game's window: when it moves, on real Win32 windows
// (where to: tests/program).

#include "winapp/keep_clear.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "testing/fake_devices.h"

namespace corvane::winapp {
namespace {

RECT rectOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

TEST(WinKeepClearOfGame, MovesTheWindowOnceForEachPlaceOfTheGame) {
    // In the screen's bottom right corner, clear of the other desktop tests' windows.
    RECT free{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &free, 0);
    const platform::Rect gameRect{free.right - 450, free.bottom - 220, free.right - 150, free.bottom - 20};
    const int x = gameRect.left + 250, y = gameRect.top + 50;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"keep clear",
                                  WS_POPUP | WS_VISIBLE, x, y, 120, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    corvane::testing::FakeWindows windows;
    const platform::WindowId game = 42;
    windows.windows[game] = {gameRect, "Chrome_WidgetWin_1", "game"};
    platform::WindowId found = platform::kNoWindow;
    KeepClearOfGame keep(window, windows, [&] { return found; });

    keep.check();
    EXPECT_EQ(rectOf(window).left, x);  // no game found yet: stays

    found = game;
    keep.check();
    EXPECT_EQ(rectOf(window).left, gameRect.right + KeepClearOfGame::kGap);
    EXPECT_EQ(rectOf(window).top, y);

    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    keep.check();  // the user puts it back over the game: left alone
    EXPECT_EQ(rectOf(window).left, x);

    windows.windows[game].rect.right += 20;  // the game window changes size: looked at again
    keep.check();
    EXPECT_EQ(rectOf(window).left, gameRect.right + 20 + KeepClearOfGame::kGap);

    ShowWindow(window, SW_HIDE);
    windows.windows[game].rect.left -= 100;  // hidden: not moved
    keep.check();
    EXPECT_EQ(rectOf(window).left, gameRect.right + 20 + KeepClearOfGame::kGap);
    DestroyWindow(window);
}

}  // namespace
}  // namespace corvane::winapp
