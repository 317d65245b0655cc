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
    RECT free{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &free, 0);
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"keep clear", WS_POPUP | WS_VISIBLE, free.left + 250,
                        free.top + 50, 120, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    corvane::testing::FakeWindows windows;
    const platform::WindowId game = 42;
    windows.windows[game] = {
        {free.left, free.top, free.left + 300, free.top + 200}, "Chrome_WidgetWin_1", "game"};
    platform::WindowId found = platform::kNoWindow;
    KeepClearOfGame keep(window, windows, [&] { return found; });

    keep.check();
    EXPECT_EQ(rectOf(window).left, free.left + 250);  // no game found yet: stays

    found = game;
    keep.check();
    EXPECT_EQ(rectOf(window).left, free.left + 300 + KeepClearOfGame::kGap);
    EXPECT_EQ(rectOf(window).top, free.top + 50);

    SetWindowPos(window, nullptr, free.left + 250, free.top + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    keep.check();  // the user puts it back over the game: left alone
    EXPECT_EQ(rectOf(window).left, free.left + 250);

    windows.windows[game].rect.right += 20;  // the game window changes size: looked at again
    keep.check();
    EXPECT_EQ(rectOf(window).left, free.left + 320 + KeepClearOfGame::kGap);

    ShowWindow(window, SW_HIDE);
    windows.windows[game].rect.right += 400;  // hidden: not moved
    keep.check();
    EXPECT_EQ(rectOf(window).left, free.left + 320 + KeepClearOfGame::kGap);
    DestroyWindow(window);
}

}  // namespace
}  // namespace corvane::winapp
