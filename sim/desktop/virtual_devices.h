#pragma once
// VirtualDevices: the simulated mouse and keyboard. The pointer moves over the screen of a
// WindowTree; presses activate the window under the pointer, a primary-button click over a
// page view reaches its page, keys go to the foreground window (Ctrl+0 resets a browser's
// zoom), and every press and key is recorded. It is the desktop's platform::Input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "sim/desktop/virtual_event_loop.h"
#include "sim/desktop/window_tree.h"

namespace corvane::sim {

using platform::Button;

// Virtual-key codes the desktop itself reacts to.
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;
inline constexpr int kVkZero = 0x30;

// One press of a mouse button, completed by its release.
struct ClickRecord {
    std::uint64_t atMs = 0;        // virtual time of the press
    Button button = Button::Left;  // physical button
    Point screen;                  // pointer at the press
    WindowId window = 0;           // deepest window under the pointer (desktop window on bare desktop)
    WindowId topLevel = 0;         // its top-level window (the desktop window on bare desktop)
    bool released = false;
    bool deliveredToPage = false;          // a primary click that reached a page
    Point viewPoint = platform::kNoPoint;  // the page-view point it reached
};

struct KeyRecord {
    std::uint64_t atMs = 0;
    int virtualKey = 0;
    bool down = false;
    WindowId foreground = 0;  // the window that received it
};

class VirtualDevices final : public platform::Input {
  public:
    // `tree` and `clock` must outlive the devices. The pointer starts in the screen's middle.
    VirtualDevices(WindowTree& tree, const VirtualEventLoop& clock, Size screenSize, bool swappedButtons);

    // The user holds the primary physical button (left, or right with swapped buttons).
    void setUserHoldsPrimary(bool held) { userHoldsPrimary_ = held; }
    void setButtonsSwapped(bool swapped) { swapped_ = swapped; }

    const std::vector<ClickRecord>& clicks() const { return clicks_; }
    const std::vector<KeyRecord>& keys() const { return keys_; }

    // --- platform::Input -------------------------------------------------------------------
    Point cursorPos() const override { return cursor_; }
    // Clamped to the screen, as the system clamps the pointer.
    void setCursorPos(Point screen) override;
    // The pixel whose normalised coordinate, trunc(65535 / (W - 1) * x), is the given value;
    // between two pixels' values, the lower pixel.
    void moveAbsolute(std::int32_t normX, std::int32_t normY) override;
    // A press activates the window under the pointer (raises it, makes it the foreground).
    void buttonDown(Button b) override;
    // Releasing the primary button over the page view it was pressed on clicks the page.
    void buttonUp(Button b) override;
    // Keys go to the foreground window; Ctrl+0 in a browser resets its zoom to 100 %.
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    bool isButtonDown(Button b) const override;
    bool buttonsSwapped() const override { return swapped_; }

  private:
    Button primaryButton() const { return swapped_ ? Button::Right : Button::Left; }

    WindowTree& tree_;
    const VirtualEventLoop& clock_;
    Size screenSize_;
    Point cursor_{};
    bool buttonHeld_[3] = {false, false, false};
    std::size_t pressRecord_[3] = {0, 0, 0};  // index + 1 into clicks_ of each held button's press
    bool userHoldsPrimary_ = false;
    bool swapped_ = false;
    std::vector<int> keysHeld_;
    std::vector<ClickRecord> clicks_;
    std::vector<KeyRecord> keys_;
};

}  // namespace corvane::sim
