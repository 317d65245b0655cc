#pragma once
// WindowSystem over Xlib and the EWMH hints of the window manager.
//
// Window ids are the X ids of client windows (the windows the applications create), never the
// manager's frames. A top-level window's rectangle is its outer frame: the client area plus
// _NET_FRAME_EXTENTS (or the frame window's geometry under a manager without EWMH). A window
// of the Chromium family reports the class "Chrome_WidgetWin_1" and has one synthetic child of
// class "Chrome_RenderWidgetHostHWND" that stands for its page view, since Chromium draws the
// page into its top-level X window without a child window of its own.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/chromium_geometry.h"
#include "platform/window_system.h"
#include "platform/x11/connection.h"

namespace corvane::platform::x11 {

// The class name the locator knows for an X class (the second string of WM_CLASS).
std::string mappedClassName(const std::string& wmClass);

// Synthetic page-view ids carry this tag above the 32 bits of an X id (X ids use 29 bits), so
// they never collide with a real window.
inline constexpr WindowId kPageViewTag = WindowId{1} << 32;
constexpr bool isPageViewId(WindowId w) {
    return (w >> 32) == 1 && (w & 0xFFFFFFFFu) != 0;
}
constexpr WindowId pageViewOf(WindowId browser) {
    return kPageViewTag | browser;
}

// Chromium's browser chrome at 100 % zoom (platform/chromium_geometry.h): the page view of a
// normal window starts where the window's pixels show the top chrome to end (kTopChrome pixels
// below the client area's top when they do not tell) and keeps kBorder-pixel borders on the
// other sides; an app-mode window (WM_WINDOW_ROLE "pop-up") shows the page in its whole client
// area.
inline constexpr int kChromiumTopChrome = chromium::kTopChrome;
inline constexpr int kChromiumBorder = chromium::kBorder;

class X11WindowSystem final : public WindowSystem {
  public:
    explicit X11WindowSystem(Connection& connection) : c_(connection) {}

    std::vector<WindowId> topLevelWindows() const override;
    std::vector<WindowId> descendants(WindowId parent) const override;
    bool isWindow(WindowId w) const override;
    bool isVisible(WindowId w) const override;
    bool isMinimised(WindowId w) const override;
    std::string title(WindowId w) const override;
    std::string className(WindowId w) const override;
    Rect windowRect(WindowId w) const override;
    WindowId desktopWindow() const override;
    WindowId foregroundWindow() const override;
    // Asks the manager to activate and raise `w` and waits briefly for it to confirm.
    bool setForegroundWindow(WindowId w) override;
    WindowId windowFromPoint(Point screen) const override;
    WindowId parent(WindowId w) const override;
    bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) override;
    WindowId findTopLevel(const std::string& className, const std::string& title) const override;
    // 96 times the device scale the window's process was given (--force-device-scale-factor),
    // else the Xft.dpi of the X resources, else 96.
    int windowDotsPerInch(WindowId w) const override;
    // Looked up in the user's processes at most every few seconds.
    bool chromiumOnWayland() const override;

  private:
    struct Geometry {
        Rect outer;        // including the X border, right/bottom exclusive, screen coordinates
        Rect inner;        // inside the X border
        int mapState = 0;  // IsUnmapped, IsUnviewable or IsViewable
    };
    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    Display* display() const { return c_.display(); }
    // A real X window id, or None for 0, synthetic and out-of-range ids.
    static Window xid(WindowId w);

    std::optional<Geometry> geometry(Window w) const;
    std::vector<Window> children(Window w) const;  // top to bottom
    Window parentOf(Window w) const;               // None when unknown
    // The windows an EWMH manager manages (_NET_CLIENT_LIST); empty without one.
    std::vector<Window> managedClients() const;
    // Whether `w` is a top-level client: listed by the manager, or marked with WM_STATE (the
    // manager may list a new window before it sets WM_STATE, and one without EWMH sets only
    // WM_STATE).
    bool isClient(Window w, const std::vector<Window>& managed) const;
    // The client window managed inside a child of the root (itself when unmanaged).
    Window clientOf(Window rootChild, const std::vector<Window>& managed) const;
    // The top-level client that contains `w` (a client, one of its children, or its frame).
    Window topLevelOf(Window w) const;
    Window frameOf(Window w) const;  // ancestor directly below the root
    std::optional<Extents> frameExtents(Window client) const;
    std::string wmClass(Window w) const;
    bool isChromium(Window w) const;
    Rect pageViewRect(Window browser) const;
    WindowId activeWindow() const;

    // The top chrome's height of a normal Chromium window, found in its pixels and kept for a
    // while (the page view is asked for often); kTopChrome when they do not tell.
    int topChrome(Window browser, const Rect& client) const;

    Connection& c_;
    struct FoundChrome {
        std::int32_t width = 0, height = 0;  // of the client area it was found in
        int top = 0;
        bool found = false;
        int pending = 0;  // another height seen once at the same size
        std::chrono::steady_clock::time_point at;
    };
    mutable std::map<Window, FoundChrome> chrome_;
    mutable std::optional<bool> wayland_;
    mutable std::chrono::steady_clock::time_point waylandAt_;
};

}  // namespace corvane::platform::x11
