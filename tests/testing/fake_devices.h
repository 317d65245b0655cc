/*
 * Stands in for the screen, pointer and window system behind the platform interfaces, so tests can
 * read back what the code under test did. FakeInput keeps a cursor and appends each move and press
 * to an event log, stamped with the attached loop's virtual time or 0 without a loop. It asks its
 * FakeScreen for the primary size to turn normalised moves into pixels. FakeWindows answers every
 * query from a map of window records that the test fills in.
 */
#pragma once
// Test doubles of the desktop services the input primitives and the controller use: a
// pointer with buttons that records what was sent, a few windows, a primary screen.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/screen.h"
#include "platform/window_system.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::testing {

using platform::Button;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindowId;

class FakeScreen final : public platform::Screen {
  public:
    // Tests may change this size; moveAbsolute reads it afresh at each call.
    Size primary{1920, 1080};
    // Capture returns false and leaves the image alone, so code that reads pixels takes its
    // failure path.
    bool capture(const Rect&, platform::Image&) override { return false; }
    Size primarySize() const override { return primary; }
    Size dotsPerInch() const override { return {96, 96}; }
};

// One recorded input event; `at` is the virtual time when a loop is attached.
struct InputEvent {
    enum Kind { Move, SetPos, Down, Up } kind;
    Point where;    // screen pixel the pointer is at after the event
    Button button;  // for Down and Up
    std::uint64_t at;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class FakeInput final : public platform::Input {
  public:
    explicit FakeInput(const platform::Screen& screen, const sim::VirtualEventLoop* loop = nullptr)
        : screen_(screen), loop_(loop) {}

    Point cursor{0, 0};
    bool swapped = false;
    // Only the test writes this map; buttonDown and buttonUp log events but leave it unchanged,
    // and a button missing from it counts as up.
    std::map<Button, bool> held;  // what the user holds (isButtonDown)
    std::vector<InputEvent> events;
    std::vector<std::pair<std::int32_t, std::int32_t>> absoluteMoves;

    Point cursorPos() const override { return cursor; }
    void setCursorPos(Point p) override {
        cursor = p;
        // The button field means nothing for pointer moves; Left just fills it.
        record(InputEvent::SetPos, Button::Left);
    }
    // The pointer lands on the pixel nearest to the normalised position, as a desktop does.
    void moveAbsolute(std::int32_t nx, std::int32_t ny) override {
        absoluteMoves.emplace_back(nx, ny);
        const Size s = screen_.primarySize();
        cursor = {denormalise(nx, s.width), denormalise(ny, s.height)};
        record(InputEvent::Move, Button::Left);
    }
    void buttonDown(Button b) override { record(InputEvent::Down, b); }
    void buttonUp(Button b) override { record(InputEvent::Up, b); }
    void keyDown(int) override {}
    void keyUp(int) override {}
    bool isButtonDown(Button b) const override {
        auto it = held.find(b);
        return it != held.end() && it->second;
    }
    bool buttonsSwapped() const override { return swapped; }

  private:
    static std::int32_t denormalise(std::int32_t n, std::int32_t extent) {
        // Maps 0..65535 onto 0..extent-1 and rounds to nearest: with width 1920, 0 gives 0, 65535
        // gives 1919, and 32768 gives 32768*1919/65535 = 959.51, so 960.
        return static_cast<std::int32_t>(std::lround(n * (extent - 1) / 65535.0));
    }
    // The event stores the cursor as it is now, so the callers update cursor before recording.
    void record(InputEvent::Kind k, Button b) { events.push_back({k, cursor, b, loop_ ? loop_->now() : 0}); }

    const platform::Screen& screen_;
    const sim::VirtualEventLoop* loop_;
};

class FakeWindows final : public platform::WindowSystem {
  public:
    struct Win {
        Rect rect;
        std::string className;
        std::string title;
        int z = 0;  // the highest z is in front
    };
    // Ids iterate in ascending order, which fixes the order of topLevelWindows and the tie rules
    // below.
    std::map<WindowId, Win> windows;
    WindowId foreground = 0;

    std::vector<WindowId> topLevelWindows() const override {
        std::vector<WindowId> ids;
        for (const auto& [id, w] : windows) ids.push_back(id);
        return ids;
    }
    std::vector<WindowId> descendants(WindowId) const override { return {}; }
    bool isWindow(WindowId w) const override { return windows.count(w) != 0; }
    bool isVisible(WindowId w) const override { return isWindow(w); }
    bool isMinimised(WindowId) const override { return false; }
    std::string title(WindowId w) const override { return isWindow(w) ? windows.at(w).title : ""; }
    std::string className(WindowId w) const override { return isWindow(w) ? windows.at(w).className : ""; }
    Rect windowRect(WindowId w) const override { return isWindow(w) ? windows.at(w).rect : Rect{}; }
    WindowId desktopWindow() const override { return 0xD; }
    WindowId foregroundWindow() const override { return foreground; }
    bool setForegroundWindow(WindowId w) override {
        foreground = w;
        return true;
    }
    WindowId windowFromPoint(Point p) const override {
        WindowId hit = 0;
        int front = 0;
        // Right and bottom edges are excluded. The first window containing the point is taken
        // whatever its z, and a later one replaces it only with a strictly higher z, so on equal z
        // the lower id wins: ids 2 and 5 both at z 1 give 2. The result is 0 when no window
        // contains the point.
        for (const auto& [id, w] : windows) {
            const bool inside =
                p.x >= w.rect.left && p.x < w.rect.right && p.y >= w.rect.top && p.y < w.rect.bottom;
            if (inside && (hit == 0 || w.z > front)) {
                hit = id;
                front = w.z;
            }
        }
        return hit;
    }
    WindowId parent(WindowId) const override { return 0; }
    bool resizeWindow(WindowId, std::int32_t, std::int32_t) override { return false; }
    // Class name and title must both match exactly; the lowest matching id wins, and 0 means none.
    WindowId findTopLevel(const std::string& cls, const std::string& title) const override {
        for (const auto& [id, w] : windows)
            if (w.className == cls && w.title == title)
                return id;
        return 0;
    }
};

}  // namespace corvane::testing
