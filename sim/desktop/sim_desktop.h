#pragma once
// SimDesktop: the simulated desktop, a complete backend of the platform layer that lives in
// memory. It holds a screen with top-level windows in z-order (a task bar, browsers that
// show a PageContent in their page-view child, and plain windows of any application or
// test), composes captures of what is visible, routes the virtual mouse and keyboard to the
// window under the pointer or in the foreground, records what the shell was asked to do, and
// runs everything in the virtual time of its VirtualEventLoop.
//
// Besides the platform interfaces it offers a control surface for tests and simulations:
// adding windows, moving, resizing, minimising, closing and reopening them, the browser zoom,
// a user holding the mouse button, swapped buttons and pixel noise in captures. The faults
// of a simulated run are played through that surface (sim/desktop/faults.h).
//
// Coordinates are screen pixels; window rectangles are outer frames with right = left +
// width (as GetWindowRect). All calls are made on the thread that pumps the loop.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/chromium_geometry.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "platform/window_system.h"
#include "sim/desktop/page.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::sim {

using platform::Button;
using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindowId;

// Class names and geometry of the simulated Chromium window (platform/chromium_geometry.h).
inline constexpr const char* kBrowserClass = platform::chromium::kFrameClass;
inline constexpr const char* kPageViewClass = platform::chromium::kPageViewClass;
inline constexpr const char* kPageViewTitle = "Chrome Legacy Window";
inline constexpr const char* kBrowserTitleSuffix = " - Chromium";
inline constexpr const char* kTaskbarClass = "Shell_TrayWnd";
inline constexpr const char* kDesktopClass = "#32769";
inline constexpr std::int32_t kBrowserBorder = platform::chromium::kBorder;  // left, right and bottom frame
inline constexpr std::int32_t kBrowserTopChrome =
    platform::chromium::kTopChrome;                      // tab strip and toolbar, top frame included
inline constexpr std::int32_t kBookmarksBarHeight = 34;  // under the toolbar when shown

// Virtual-key codes the desktop itself reacts to.
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;
inline constexpr int kVkZero = 0x30;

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

struct BrowserOptions {
    Point position{0, 0};         // outer top-left corner on the screen
    Size pageViewSize{848, 600};  // the window is sized around it
    int zoomPercent = 100;
    bool appMode = false;  // no tab strip, toolbar or border: the page view is the window
    // Another look: the top chrome without the bookmarks bar (another theme or version), the
    // bookmarks bar shown, the device scale the page is drawn at (display scaling).
    std::int32_t topChrome = kBrowserTopChrome;
    bool bookmarksBar = false;
    int deviceScalePercent = 100;
    // Bring it to the front and make it the foreground window; otherwise it opens behind the
    // windows of its layer and the foreground stays where it is.
    bool activate = true;
};

struct WindowOptions {
    std::string className;
    std::string title;
    Rect rect;                 // outer frame in screen coordinates
    Colour colour = 0xF0F0F0;  // the window is drawn as one solid colour
    bool topmost = false;      // stays above every window that is not topmost
    bool activate = true;      // as for BrowserOptions
};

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

struct MessageBoxRecord {
    std::string text;
    std::string caption;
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

    // The services the program runs on: this desktop, its loop, a launcher that runs jobs at
    // the next pump, and the seeded generator.
    platform::Platform platform();
    VirtualEventLoop& loop() { return loop_; }
    platform::Random& random() { return random_; }

    // --- Building the scene -------------------------------------------------------------
    // A browser window showing `page` in its page view. Returns the browser's id.
    WindowId addBrowser(std::shared_ptr<PageContent> page, const BrowserOptions& options = {});
    // A plain top-level window drawn in one colour (the Corvane dialog, a covering window).
    WindowId addWindow(const WindowOptions& options);
    WindowId taskbar() const { return taskbar_; }
    // The page-view child of a browser, or 0.
    WindowId pageView(WindowId browser) const;
    // The page a browser shows (also for a closed browser), or null.
    std::shared_ptr<PageContent> page(WindowId browser) const;
    // The page-view rectangle of a browser in screen coordinates (right/bottom exclusive).
    Rect pageViewRect(WindowId browser) const;

    // --- Changing the scene (each as a user or a fault would) -----------------------------
    bool moveWindow(WindowId w, Point topLeft);
    bool minimise(WindowId w);
    // Un-minimises (or shows) a window, brings it to the front and makes it the foreground.
    bool restore(WindowId w);
    bool setVisible(WindowId w, bool visible);
    bool setTitle(WindowId w, const std::string& title);  // not for browsers: their page names them
    // Destroys a window; it stops being a window. A browser can later be reopened.
    bool close(WindowId w);
    // Opens a closed browser again, as a new window with a new id, where it was, with the same
    // page and zoom, in front and in the foreground; 0 when `closed` is no closed browser. A
    // non-null `page` replaces the page it shows.
    WindowId reopen(WindowId closed, std::shared_ptr<PageContent> page = nullptr);
    bool setZoom(WindowId browser, int percent);
    int zoom(WindowId browser) const;  // 0 for a window that is no browser

    // --- Input and capture knobs -----------------------------------------------------------
    // The user holds the primary physical button (left, or right with swapped buttons).
    void setUserHoldsPrimary(bool held) { userHoldsPrimary_ = held; }
    void setButtonsSwapped(bool swapped) { swapped_ = swapped; }
    void setNoise(int level, std::uint32_t seed);

    // --- Records ---------------------------------------------------------------------------
    const std::vector<ClickRecord>& clicks() const { return clicks_; }
    const std::vector<KeyRecord>& keys() const { return keys_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& playedSounds() const { return playedSounds_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }

    // --- platform::WindowSystem ------------------------------------------------------------
    std::vector<WindowId> topLevelWindows() const override;
    std::vector<WindowId> descendants(WindowId parent) const override;
    bool isWindow(WindowId w) const override;
    bool isVisible(WindowId w) const override;
    bool isMinimised(WindowId w) const override;
    std::string title(WindowId w) const override;
    std::string className(WindowId w) const override;
    Rect windowRect(WindowId w) const override;
    WindowId desktopWindow() const override { return kDesktopId; }
    WindowId foregroundWindow() const override { return foreground_; }
    // Only a visible, not minimised top-level window (or a child, which activates its
    // top-level window) can become the foreground window.
    bool setForegroundWindow(WindowId w) override;
    // The deepest visible window under the point: the page view over a browser's page area,
    // the desktop window where no window is, 0 off the screen.
    WindowId windowFromPoint(Point screen) const override;
    WindowId parent(WindowId w) const override;
    // Top-level windows only; both extents at least 1.
    bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) override;
    WindowId findTopLevel(const std::string& className, const std::string& title) const override;
    // A browser's: 96 at its device scale of 100 %; 0 for other windows.
    int windowDotsPerInch(WindowId w) const override;

    // --- platform::Screen ------------------------------------------------------------------
    // Requests wider or taller than platform::kMaxCaptureExtent fail with an empty image.
    bool capture(const Rect& inclusive, platform::Image& out) override;
    Size primarySize() const override { return options_.screenSize; }
    Size dotsPerInch() const override { return {96, 96}; }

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

    // --- platform::Shell (nothing happens but a record) -------------------------------------
    bool openUrl(const std::string& url) override;
    void playWavAsync(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& caption) override;

    // Lets every open page catch up with virtual time (done at every pump, capture and click).
    void syncPages();

  private:
    enum class Kind { Taskbar, Browser, PageView, Plain };

    struct Window {
        WindowId id = 0;
        Kind kind = Kind::Plain;
        std::string className;
        std::string title;  // browsers take theirs from the page
        Rect rect;          // outer frame; unused for a page view (it follows its browser)
        Colour colour = 0;
        bool topmost = false;
        bool visible = true;
        bool minimised = false;
        WindowId parent = 0;
        WindowId child = 0;  // a browser's page view
        // Browser only.
        std::shared_ptr<PageContent> page;
        int zoom = 100;
        bool appMode = false;
        std::int32_t topChrome = kBrowserTopChrome;  // the bookmarks bar included
        bool bookmarksBar = false;
        int deviceScale = 100;
        platform::Image frame;  // the page as last rendered
        bool frameValid = false;
        std::uint64_t frameVersion = 0;
        int frameZoom = 0;
    };

    static constexpr WindowId kDesktopId = 0x10;

    const Window* find(WindowId w) const;
    Window* find(WindowId w);
    const Window* topLevelOf(WindowId w) const;
    bool drawable(const Window& w) const { return w.visible && !w.minimised; }
    Rect pageViewRectOf(const Window& browser) const;
    Rect screenRect() const { return {0, 0, options_.screenSize.width, options_.screenSize.height}; }
    std::uint64_t nowMs() const { return loop_.now(); }

    WindowId newId() { return nextId_ += 4; }
    WindowId addWithPageView(Window b, bool activate);
    void insertTopLevel(Window w, bool activate);
    void raise(WindowId w);
    void activate(WindowId w);
    void activateNextAfterLoss(WindowId lost);
    Button primaryButton() const { return swapped_ ? Button::Right : Button::Left; }

    // Composition (sim_capture.cpp).
    void markDirty(const Rect& r);
    void refreshFrames();
    void composeDirty();
    void drawWindow(const Window& w, const Rect& clip);
    void drawBrowserChrome(const Window& w, const Rect& clip);
    void applyNoise(platform::Image& out);

    DesktopOptions options_;
    VirtualEventLoop loop_;
    platform::LoopLauncher launcher_;
    platform::Random random_;

    std::map<WindowId, Window> windows_;  // every open window, children included
    std::map<WindowId, Window> closed_;   // closed browsers, for reopen
    std::vector<WindowId> zOrder_;        // top-level windows, front-most first
    WindowId nextId_ = 0x100;
    WindowId taskbar_ = 0;
    WindowId foreground_ = kDesktopId;

    // Composition cache: the whole screen as last composed, and the part that is stale.
    platform::Image screen_;
    Rect dirty_{};

    Point cursor_{};
    bool buttonHeld_[3] = {false, false, false};
    std::size_t pressRecord_[3] = {0, 0, 0};  // index + 1 into clicks_ of each held button's press
    bool userHoldsPrimary_ = false;
    bool swapped_ = false;
    std::vector<int> keysHeld_;

    int noiseLevel_ = 0;
    std::uint64_t noiseState_ = 0;
    std::vector<std::uint8_t> noiseUp_;    // byte deltas in the layout of pixels: added,
    std::vector<std::uint8_t> noiseDown_;  // and taken away

    std::vector<ClickRecord> clicks_;
    std::vector<KeyRecord> keys_;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> playedSounds_;
    std::vector<MessageBoxRecord> messageBoxes_;
};

}  // namespace corvane::sim
