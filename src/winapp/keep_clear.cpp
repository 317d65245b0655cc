/*
 * Watches the game window on a half-second thread timer. Each time a new game placement is first
 * seen, it moves the visible main window to where program::placementClearOf says it no longer
 * overlaps the game, kept inside the work area of the game's monitor. A static map from timer id
 * to object routes the timer callback back to its keeper. The constructor registers the keeper,
 * and the destructor kills the timer and removes the entry, so a late callback finds no entry.
 */
#include "winapp/keep_clear.h"

#include <map>

#include "program/keep_clear.h"

namespace corvane::winapp {

namespace {

// The keepers by their thread timer (a thread timer's procedure is told only the timer's id).
std::map<UINT_PTR, KeepClearOfGame*>& keepers() {
    static std::map<UINT_PTR, KeepClearOfGame*> all;
    return all;
}

}  // namespace

KeepClearOfGame::KeepClearOfGame(HWND window, const platform::WindowSystem& windows,
                                 std::function<platform::WindowId()> gameWindow)
    : window_(window), watch_(windows, std::move(gameWindow)) {
    // With no window, SetTimer makes a new thread timer and returns its id; if that fails, timer_
    // stays 0 and no checks ever run.
    timer_ = SetTimer(nullptr, 0, kCheckMs, &KeepClearOfGame::onTimer);
    if (timer_ != 0)
        keepers()[timer_] = this;
}

KeepClearOfGame::~KeepClearOfGame() {
    if (timer_ != 0) {
        KillTimer(nullptr, timer_);
        keepers().erase(timer_);
    }
}

void CALLBACK KeepClearOfGame::onTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    const auto it = keepers().find(timer);
    if (it != keepers().end())
        it->second->check();
}

void KeepClearOfGame::check() {
    if (!IsWindowVisible(window_) || IsIconic(window_))
        return;
    // Each placement of the game once: the user may then put the window where they like.
    const std::optional<platform::Rect> game = watch_.newPlacement();
    if (!game)
        return;
    const platform::Rect& rect = *game;

    RECT frame{};
    GetWindowRect(window_, &frame);
    const RECT gameRect{rect.left, rect.top, rect.right, rect.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&gameRect, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& free = monitor.rcWork;
    const auto to = program::placementClearOf({frame.left, frame.top, frame.right, frame.bottom}, rect,
                                              {free.left, free.top, free.right, free.bottom}, kGap);
    if (to)
        SetWindowPos(window_, nullptr, to->x, to->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace corvane::winapp
