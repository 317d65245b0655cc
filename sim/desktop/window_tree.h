#pragma once
// WindowTree: the windows of the simulated desktop. Top-level windows in z-order (a task bar,
// browsers with their page-view child, plain windows of any application or test), the
// foreground window, and what a user or a fault does to them: adding, moving, resizing,
// minimising, closing and reopening windows, the browser zoom. It is the desktop's
// platform::WindowSystem.
//
// The tree draws nothing. Every change that alters what the screen shows adds its screen area
// to the damage, which the compositor takes before it composes (takeDamage).
//
// Coordinates are screen pixels; window rectangles are outer frames with right = left +
// width (as GetWindowRect).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/chromium_geometry.h"
#include "platform/types.h"
#include "platform/window_system.h"
#include "sim/desktop/page.h"
#include "sim/desktop/virtual_event_loop.h"

namespace corvane::sim {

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

class WindowTree final : public platform::WindowSystem {
  public:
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
        // The zoom the page is drawn and clicked at: display scaling enlarges the page too.
        int drawnZoom() const { return zoom * deviceScale / 100; }
    };

    static constexpr WindowId kDesktopId = 0x10;

    // `clock` gives the time pages catch up with; it must outlive the tree.
    WindowTree(const VirtualEventLoop& clock, Size screenSize, std::int32_t taskbarHeight);

    // --- Building the scene -------------------------------------------------------------
    WindowId addBrowser(std::shared_ptr<PageContent> page, const BrowserOptions& options = {});
    WindowId addWindow(const WindowOptions& options);
    WindowId taskbar() const { return taskbar_; }
    WindowId pageView(WindowId browser) const;
    // The page a browser shows (also for a closed browser), or null.
    std::shared_ptr<PageContent> page(WindowId browser) const;
    // The page-view rectangle of a browser in screen coordinates (right/bottom exclusive).
    Rect pageViewRect(WindowId browser) const;

    // --- Changing the scene -----------------------------------------------------------------
    bool moveWindow(WindowId w, Point topLeft);
    bool minimise(WindowId w);
    bool restore(WindowId w);
    bool setVisible(WindowId w, bool visible);
    bool setTitle(WindowId w, const std::string& title);
    bool close(WindowId w);
    WindowId reopen(WindowId closed, std::shared_ptr<PageContent> page = nullptr);
    bool setZoom(WindowId browser, int percent);
    int zoom(WindowId browser) const;

    // Lets every open page catch up with the clock.
    void syncPages();

    // --- For the compositor and the devices ---------------------------------------------
    const Window* find(WindowId w) const;
    const Window* topLevelOf(WindowId w) const;
    const Window& window(WindowId w) const { return windows_.at(w); }
    const std::map<WindowId, Window>& windows() const { return windows_; }  // children included
    const std::vector<WindowId>& zOrder() const { return zOrder_; }         // front-most first
    static bool drawable(const Window& w) { return w.visible && !w.minimised; }
    Rect pageViewRectOf(const Window& browser) const;
    Rect screenRect() const { return {0, 0, screenSize_.width, screenSize_.height}; }
    // Raises a top-level window and makes it the foreground window.
    void activate(WindowId w);
    // Makes the desktop window the foreground window (a press on the bare desktop).
    void activateDesktop();
    // The screen area changed since the last call, clipped to the screen (empty for none).
    Rect takeDamage();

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
    bool setForegroundWindow(WindowId w) override;
    WindowId windowFromPoint(Point screen) const override;
    WindowId parent(WindowId w) const override;
    bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) override;
    WindowId findTopLevel(const std::string& className, const std::string& title) const override;
    // A browser's: 96 at its device scale of 100 %; 0 for other windows.
    int windowDotsPerInch(WindowId w) const override;

  private:
    Window* findMutable(WindowId w);
    WindowId newId() { return nextId_ += 4; }
    WindowId addWithPageView(Window b, bool activate);
    void insertTopLevel(Window w, bool activate);
    void raise(WindowId w);
    void activateNextAfterLoss(WindowId lost);
    void markDirty(const Rect& r);

    const VirtualEventLoop& clock_;
    Size screenSize_;
    std::map<WindowId, Window> windows_;  // every open window, children included
    std::map<WindowId, Window> closed_;   // closed browsers, for reopen
    std::vector<WindowId> zOrder_;        // top-level windows, front-most first
    WindowId nextId_ = 0x100;
    WindowId taskbar_ = 0;
    WindowId foreground_ = kDesktopId;
    Rect damage_{};
};

}  // namespace corvane::sim
