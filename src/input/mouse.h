#pragma once
// Mouse primitives: pointer moves, clicks with human-like timing, message-pumping waits and
// the mouse-button test. Free functions over the platform services; they keep no state
// between calls. Points and rectangles handed in are window coordinates (relative to the
// top-left corner of the window's outer rectangle) unless a function says otherwise.

#include <cstdint>

#include "platform/platform.h"

namespace corvane::input {

using platform::Button;
using platform::Point;
using platform::Rect;
using platform::WindowId;

// The services the primitives use. Built from a Platform, or from single services in tests.
struct Devices {
    platform::WindowSystem& windows;
    platform::Screen& screen;
    platform::Input& input;
    platform::EventLoop& loop;
    platform::Random& random;

    Devices(platform::WindowSystem& w, platform::Screen& s, platform::Input& i, platform::EventLoop& l,
            platform::Random& r)
        : windows(w), screen(s), input(i), loop(l), random(r) {}
    // Implicit on purpose: callers holding a Platform pass it straight in.
    Devices(const platform::Platform& p)  // NOLINT(google-explicit-constructor)
        : Devices(p.windows, p.screen, p.input, p.loop, p.random) {}
};

// Pointer timings of the action player: restore, settle and hold delays in milliseconds.
inline constexpr std::uint32_t kClickRestoreDelayMs = 25;
inline constexpr std::uint32_t kClickSettleDelayMs = 25;
inline constexpr std::uint32_t kClickHoldMs = 25;

// The window point plus the top-left corner of the window's outer rectangle (screen
// coordinates). An unknown window has an all-zero rectangle, so the point comes back as is.
Point windowToScreen(const platform::WindowSystem& windows, WindowId window, Point point);

// The top-level window at screen point `screen` (the window under it, or the top-level
// window it belongs to), or platform::kNoWindow when there is none.
WindowId topLevelWindowAt(const platform::WindowSystem& windows, Point screen);

// The absolute coordinate for screen pixel `pixel` on an axis of `extent` pixels:
// trunc(65535.0 / (extent - 1) * pixel), cut toward zero. An axis of one pixel or less maps
// every pixel to 0; results beyond the 32-bit range are clamped to it.
std::int32_t normaliseAxis(std::int32_t pixel, std::int32_t extent);

// One absolute pointer move to the screen point (x, y), normalised over the primary screen.
void moveCursorTo(platform::Screen& screen, platform::Input& input, std::int32_t x, std::int32_t y);

// Clicks a random point of `rect` (left, top, right, bottom in window coordinates; the point
// lies in [left, right) x [top, bottom)), drawn from two successive draws of the generator.
// Buttons are logical: Left and Right are exchanged when the user swapped them, Middle never.
// Sequence: move, sleep settleDelayMs, down, sleep holdMs + (fresh draw mod 8), up; with
// doubleClick a second press and release 10 ms later; with restoreCursor, after
// restoreDelayMs the pointer goes back to where it was. Only the event loop's sleep is used,
// no messages are dispatched.
// Returns false, having sent nothing, when the window no longer exists or another window
// covers the click point (the click would land on that window; the click point has already
// been drawn in both cases), or when the rectangle is less than one pixel wide or high
// (nothing drawn either). Otherwise true.
// With `cover`, it says whether the click was withheld because the window at its point was not
// `window`, and which one was there (0 for none); the log's input category names it too.
struct ClickCover {
    bool covered = false;
    WindowId by = platform::kNoWindow;
};
bool clickInRect(const Devices& devices, WindowId window, const Rect& rect, Button button, bool restoreCursor,
                 bool doubleClick, std::uint32_t restoreDelayMs, std::uint32_t settleDelayMs,
                 std::uint32_t holdMs, ClickCover* cover = nullptr);

// Dispatches every message (timers, tasks, input) waiting for the UI thread, then returns.
void pumpMessages(platform::EventLoop& loop);

// Waits `ms` milliseconds without freezing the user interface: while fewer than `ms`
// milliseconds (unsigned tick difference) have passed since the call, pump and then sleep
// 1 ms. waitPumping(0) returns at once without pumping.
void waitPumping(platform::EventLoop& loop, std::uint32_t ms);

// Whether the user's primary mouse button (with `secondary`, the other one) is down now.
// The primary button is the left one unless the user swapped the buttons.
bool primaryButtonDown(const platform::Input& input, bool secondary = false);

// Whether (x, y) lies in the window: 0 <= x <= width and 0 <= y <= height of the window's
// outer rectangle (the far edges count as inside).
bool pointInWindow(const platform::WindowSystem& windows, WindowId window, std::int32_t x, std::int32_t y);

}  // namespace corvane::input
