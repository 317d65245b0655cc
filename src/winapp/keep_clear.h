#pragma once
// Keeps the main window from covering the game it plays, as the Qt GUI does: when the game's
// browser window is found, or moves or changes size, and the main window overlaps it, the main
// window is moved beside it (program::placementClearOf). A user who then puts the main window
// over the game is left alone until the game window changes again. Looks every half second on
// a timer of the thread's message queue.

#include <windows.h>

#include <functional>

#include "platform/types.h"
#include "platform/window_system.h"
#include "program/keep_clear.h"

namespace corvane::winapp {

class KeepClearOfGame {
  public:
    static constexpr UINT kCheckMs = 500;
    static constexpr int kGap = 8;

    // `gameWindow` names the game's window (platform::kNoWindow while there is none); its
    // rectangle comes from `windows`, in screen coordinates.
    KeepClearOfGame(HWND window, const platform::WindowSystem& windows,
                    std::function<platform::WindowId()> gameWindow);
    ~KeepClearOfGame();
    KeepClearOfGame(const KeepClearOfGame&) = delete;
    KeepClearOfGame& operator=(const KeepClearOfGame&) = delete;

    // One look, as the timer takes it.
    void check();

  private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD);

    HWND window_;
    program::GamePlacementWatch watch_;
    UINT_PTR timer_ = 0;
};

}  // namespace corvane::winapp
