#pragma once
// SimDesktop: the simulated desktop, a complete backend of the platform layer that lives in
// memory, in the virtual time of its VirtualEventLoop. It is a facade over four parts, each
// one platform role:
//   - WindowTree (window_tree.h): the windows in z-order, the foreground, and the scene
//     controls (adding, moving, resizing, minimising, closing and reopening windows, the
//     browser zoom); the platform::WindowSystem.
//   - Compositor (compositor.h): the pages rendered and the windows composed into captures,
//     with pixel noise when asked; the platform::Screen.
//   - VirtualDevices (virtual_devices.h): the mouse and keyboard routed to the windows,
//     a user holding the button, swapped buttons, and the records of presses and keys; the
//     platform::Input.
//   - ShellRecords (shell_records.h): what the shell was asked to do; the platform::Shell.
// The facade wires them together and keeps the one surface that tests and simulations use:
// every call forwards to the part that owns it. The faults of a simulated run are played
// through it (sim/desktop/faults.h).
//
// All calls are made on the thread that pumps the loop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "sim/desktop/compositor.h"
#include "sim/desktop/page.h"
#include "sim/desktop/shell_records.h"
#include "sim/desktop/virtual_devices.h"
#include "sim/desktop/virtual_event_loop.h"
#include "sim/desktop/window_tree.h"

namespace corvane::sim {

struct DesktopOptions {
    Size screenSize{1280, 1024};
    std::int32_t taskbarHeight = 40;  // along the bottom edge; 0 for none
    bool swappedButtons = false;
    // Captures vary every channel of every pixel by a uniform amount in -noiseLevel..
    // +noiseLevel (results clamped to 0..255), drawn from a generator seeded with noiseSeed.
    int noiseLevel = 0;
    std::uint32_t noiseSeed = 1;
    std::uint32_t randomSeed = 1;  // seed of the program's pseudo-random generator
    std::uint32_t startTick = 1'000'000;
    std::int64_t startLocalSeconds = 1'800'000'000;
};

class SimDesktop final : public platform::WindowSystem,
                         public platform::Screen,
                         public platform::Input,
                         public platform::Shell {
  public:
    explicit SimDesktop(DesktopOptions options = {});
    ~SimDesktop() override;
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    // The services the program runs on: the parts, the loop, a launcher that runs jobs at
    // the next pump, and the seeded generator.
    platform::Platform platform();
    VirtualEventLoop& loop() { return loop_; }
    platform::Random& random() { return random_; }

    // The parts.
    WindowTree& windowTree() { return tree_; }
    Compositor& compositor() { return compositor_; }
    VirtualDevices& devices() { return devices_; }
    ShellRecords& shellRecords() { return shell_; }

    // --- Building the scene (WindowTree) -------------------------------------------------
    // A browser window showing `page` in its page view. Returns the browser's id.
    WindowId addBrowser(std::shared_ptr<PageContent> page, const BrowserOptions& options = {}) {
        return tree_.addBrowser(std::move(page), options);
    }
    // A plain top-level window drawn in one colour (the Corvane dialog, a covering window).
    WindowId addWindow(const WindowOptions& options) { return tree_.addWindow(options); }
    WindowId taskbar() const { return tree_.taskbar(); }
    // The page-view child of a browser, or 0.
    WindowId pageView(WindowId browser) const { return tree_.pageView(browser); }
    // The page a browser shows (also for a closed browser), or null.
    std::shared_ptr<PageContent> page(WindowId browser) const { return tree_.page(browser); }
    // The page-view rectangle of a browser in screen coordinates (right/bottom exclusive).
    Rect pageViewRect(WindowId browser) const { return tree_.pageViewRect(browser); }

    // --- Changing the scene, each as a user or a fault would (WindowTree) ------------------
    bool moveWindow(WindowId w, Point topLeft) { return tree_.moveWindow(w, topLeft); }
    bool minimise(WindowId w) { return tree_.minimise(w); }
    // Un-minimises (or shows) a window, brings it to the front and makes it the foreground.
    bool restore(WindowId w) { return tree_.restore(w); }
    bool setVisible(WindowId w, bool visible) { return tree_.setVisible(w, visible); }
    // Not for browsers: their page names them.
    bool setTitle(WindowId w, const std::string& title) { return tree_.setTitle(w, title); }
    // Destroys a window; it stops being a window. A browser can later be reopened.
    bool close(WindowId w) { return tree_.close(w); }
    // Opens a closed browser again, as a new window with a new id, where it was, with the same
    // page and zoom, in front and in the foreground; 0 when `closed` is no closed browser. A
    // non-null `page` replaces the page it shows. The page catches up with the time it was away.
    WindowId reopen(WindowId closed, std::shared_ptr<PageContent> page = nullptr) {
        return tree_.reopen(closed, std::move(page));
    }
    bool setZoom(WindowId browser, int percent) { return tree_.setZoom(browser, percent); }
    int zoom(WindowId browser) const { return tree_.zoom(browser); }  // 0 for no browser

    // --- Input and capture knobs (VirtualDevices, Compositor) ------------------------------
    // The user holds the primary physical button (left, or right with swapped buttons).
    void setUserHoldsPrimary(bool held) { devices_.setUserHoldsPrimary(held); }
    void setButtonsSwapped(bool swapped) { devices_.setButtonsSwapped(swapped); }
    void setNoise(int level, std::uint32_t seed) { compositor_.setNoise(level, seed); }
    // Draws the pages and the screen as they are now, so the next capture only copies pixels.
    void drawPending() { compositor_.drawPending(); }

    // --- Records (VirtualDevices, ShellRecords) --------------------------------------------
    const std::vector<ClickRecord>& clicks() const { return devices_.clicks(); }
    const std::vector<KeyRecord>& keys() const { return devices_.keys(); }
    const std::vector<std::string>& openedUrls() const { return shell_.openedUrls(); }
    const std::vector<std::string>& playedSounds() const { return shell_.playedSounds(); }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return shell_.messageBoxes(); }

    // --- platform::WindowSystem (WindowTree) ----------------------------------------------
    std::vector<WindowId> topLevelWindows() const override { return tree_.topLevelWindows(); }
    std::vector<WindowId> descendants(WindowId parent) const override { return tree_.descendants(parent); }
    bool isWindow(WindowId w) const override { return tree_.isWindow(w); }
    bool isVisible(WindowId w) const override { return tree_.isVisible(w); }
    bool isMinimised(WindowId w) const override { return tree_.isMinimised(w); }
    std::string title(WindowId w) const override { return tree_.title(w); }
    std::string className(WindowId w) const override { return tree_.className(w); }
    Rect windowRect(WindowId w) const override { return tree_.windowRect(w); }
    WindowId desktopWindow() const override { return tree_.desktopWindow(); }
    WindowId foregroundWindow() const override { return tree_.foregroundWindow(); }
    // Only a visible, not minimised top-level window (or a child, which activates its
    // top-level window) can become the foreground window.
    bool setForegroundWindow(WindowId w) override { return tree_.setForegroundWindow(w); }
    // The deepest visible window under the point: the page view over a browser's page area,
    // the desktop window where no window is, 0 off the screen.
    WindowId windowFromPoint(Point screen) const override { return tree_.windowFromPoint(screen); }
    WindowId parent(WindowId w) const override { return tree_.parent(w); }
    // Top-level windows only; both extents at least 1.
    bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) override {
        return tree_.resizeWindow(w, width, height);
    }
    WindowId findTopLevel(const std::string& className, const std::string& title) const override {
        return tree_.findTopLevel(className, title);
    }
    // A browser's: 96 at its device scale of 100 %; 0 for other windows.
    int windowDotsPerInch(WindowId w) const override { return tree_.windowDotsPerInch(w); }

    // --- platform::Screen (Compositor) -----------------------------------------------------
    // Requests wider or taller than platform::kMaxCaptureExtent fail with an empty image.
    bool capture(const Rect& inclusive, platform::Image& out) override {
        return compositor_.capture(inclusive, out);
    }
    Size primarySize() const override { return compositor_.primarySize(); }
    Size dotsPerInch() const override { return compositor_.dotsPerInch(); }

    // --- platform::Input (VirtualDevices) --------------------------------------------------
    Point cursorPos() const override { return devices_.cursorPos(); }
    void setCursorPos(Point screen) override { devices_.setCursorPos(screen); }
    void moveAbsolute(std::int32_t normX, std::int32_t normY) override {
        devices_.moveAbsolute(normX, normY);
    }
    void buttonDown(Button b) override { devices_.buttonDown(b); }
    void buttonUp(Button b) override { devices_.buttonUp(b); }
    void keyDown(int virtualKey) override { devices_.keyDown(virtualKey); }
    void keyUp(int virtualKey) override { devices_.keyUp(virtualKey); }
    bool isButtonDown(Button b) const override { return devices_.isButtonDown(b); }
    bool buttonsSwapped() const override { return devices_.buttonsSwapped(); }

    // --- platform::Shell (ShellRecords) ----------------------------------------------------
    bool openUrl(const std::string& url) override { return shell_.openUrl(url); }
    void playWavAsync(const std::string& path) override { shell_.playWavAsync(path); }
    void messageBox(const std::string& text, const std::string& caption) override {
        shell_.messageBox(text, caption);
    }

    // Lets every open page catch up with virtual time (done at every pump, capture and click).
    void syncPages() { tree_.syncPages(); }

  private:
    DesktopOptions options_;
    VirtualEventLoop loop_;
    platform::LoopLauncher launcher_;
    platform::Random random_;
    WindowTree tree_;
    Compositor compositor_;
    VirtualDevices devices_;
    ShellRecords shell_;
};

}  // namespace corvane::sim
