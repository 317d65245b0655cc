/*
 * Free functions that turn window coordinates into real pointer input and keep no state between
 * calls. A window point is shifted to the screen, the top-level window there is checked, and the
 * screen point is normalised into absolute coordinates over the primary screen. clickInRect joins
 * these steps: it draws a random point, refuses when the window is gone or covered, then moves,
 * waits, clicks once or twice with jittered hold times and can put the cursor back.
 */
#include "input/mouse.h"

#include <cmath>
#include <limits>
#include <string>

#include "log/log.h"

namespace corvane::input {

namespace {

// Left and Right trade places when the user swapped them; Middle stays.
Button physicalButton(const platform::Input& input, Button logical) {
    if (logical == Button::Middle || !input.buttonsSwapped())
        return logical;
    return logical == Button::Left ? Button::Right : Button::Left;
}

void pressAndRelease(const Devices& d, Button physical, std::uint32_t holdMs) {
    d.input.buttonDown(physical);
    // The hold gets 0 to 7 extra ms from a fresh draw; with holdMs 25 and a draw of 13, 13 % 8 = 5
    // gives a 30 ms hold.
    const auto extra = static_cast<std::uint32_t>(d.random.next() % 8);
    d.loop.sleep(holdMs + extra);
    d.input.buttonUp(physical);
}

}  // namespace

Point windowToScreen(const platform::WindowSystem& windows, WindowId window, Point point) {
    const Rect r = windows.windowRect(window);
    return {point.x + r.left, point.y + r.top};
}

WindowId topLevelWindowAt(const platform::WindowSystem& windows, Point screen) {
    WindowId hit = windows.windowFromPoint(screen);
    const WindowId desktop = windows.desktopWindow();
    // Climbs the parent chain and stops below the desktop, so the result is the desktop's direct
    // child; when windowFromPoint finds nothing, kNoWindow comes back unchanged.
    while (hit != platform::kNoWindow) {
        const WindowId up = windows.parent(hit);
        if (up == platform::kNoWindow || up == desktop)
            break;
        hit = up;
    }
    return hit;
}

std::int32_t normaliseAxis(std::int32_t pixel, std::int32_t extent) {
    if (extent <= 1)
        return 0;  // no span to divide: avoid the division by zero of a one-pixel axis
    // Example on a 1920-pixel axis: pixel 1919 gives 65535 and pixel 960 gives trunc(34.151 * 960)
    // = 32784; negative pixels give negative results.
    const double v = std::trunc(65535.0 / static_cast<double>(extent - 1) * static_cast<double>(pixel));
    // The clamp is done in double because casting an out-of-range double to int32 is undefined.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v < lo)
        return std::numeric_limits<std::int32_t>::min();
    if (v > hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

void moveCursorTo(platform::Screen& screen, platform::Input& input, std::int32_t x, std::int32_t y) {
    const platform::Size s = screen.primarySize();
    // Both axes are scaled by the primary screen's size, whichever screen the point is on.
    input.moveAbsolute(normaliseAxis(x, s.width), normaliseAxis(y, s.height));
}

bool clickInRect(const Devices& d, WindowId window, const Rect& rect, Button button, bool restoreCursor,
                 bool doubleClick, std::uint32_t restoreDelayMs, std::uint32_t settleDelayMs,
                 std::uint32_t holdMs, ClickCover* cover) {
    if (cover)
        *cover = {};
    // A rectangle without extent has no point to click (and would divide by zero below).
    const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
    if (width < 1 || height < 1)
        return false;

    const Button physical = physicalButton(d.input, button);
    const std::int64_t r1 = d.random.next();
    const std::int64_t r2 = d.random.next();
    // The point lies in [left, right): with left 10, right 20 and r1 = 37, x = 10 + 37 % 10 = 17.
    const Point target{static_cast<std::int32_t>(rect.left + r1 % width),
                       static_cast<std::int32_t>(rect.top + r2 % height)};

    // Both draws are taken before this check, so a refused click still advances the generator.
    if (!d.windows.isWindow(window))
        return false;
    // Never click through another window (ours included) that lies over the point.
    const Point screenPoint = windowToScreen(d.windows, window, target);
    // A match requires `window` itself to be top-level, since the hit is raised to the desktop's
    // child.
    if (const WindowId over = topLevelWindowAt(d.windows, screenPoint); over != window) {
        if (cover)
            *cover = {true, over};
        log::line(log::Category::Input, "click at (", screenPoint.x, ", ", screenPoint.y,
                  ") withheld: the window there is not the game's but ",
                  over == platform::kNoWindow ? std::string("none") : "\"" + d.windows.title(over) + "\"");
        return false;
    }

    // The cursor is read before the move so the restore returns it to the user's position.
    const Point saved = restoreCursor ? d.input.cursorPos() : Point{};
    moveCursorTo(d.screen, d.input, screenPoint.x, screenPoint.y);
    d.loop.sleep(settleDelayMs);

    pressAndRelease(d, physical, holdMs);
    if (doubleClick) {
        // The two presses of a double click are a fixed 10 ms apart.
        d.loop.sleep(10);
        pressAndRelease(d, physical, holdMs);
    }

    if (restoreCursor) {
        d.loop.sleep(restoreDelayMs);
        moveCursorTo(d.screen, d.input, saved.x, saved.y);
    }
    return true;
}

void pumpMessages(platform::EventLoop& loop) {
    loop.pump();
}

void waitPumping(platform::EventLoop& loop, std::uint32_t ms) {
    const std::uint32_t start = loop.tickCount();
    // Unsigned subtraction survives tick wraparound: a start of 0xFFFFFFF0 and a current tick of
    // 0x10 give 32.
    while (static_cast<std::uint32_t>(loop.tickCount() - start) < ms) {
        pumpMessages(loop);
        loop.sleep(1);
    }
}

bool primaryButtonDown(const platform::Input& input, bool secondary) {
    const bool swapped = input.buttonsSwapped();
    // Not swapped and primary gives Left, swapped and primary gives Right; secondary gives the
    // opposite in each case.
    const bool left = swapped == secondary;  // primary is left unless swapped; secondary the other
    return input.isButtonDown(left ? Button::Left : Button::Right);
}

bool pointInWindow(const platform::WindowSystem& windows, WindowId window, std::int32_t x, std::int32_t y) {
    const Rect r = windows.windowRect(window);
    // x and y are relative to the outer rectangle, and the far edges count, so a 100-wide window
    // accepts x from 0 to 100.
    return x >= 0 && y >= 0 && x <= r.width() && y <= r.height();
}

}  // namespace corvane::input
