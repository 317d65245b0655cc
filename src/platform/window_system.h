#pragma once
// WindowSystem: the top-level windows of the desktop and the few queries the locator needs.
// All rectangles are screen coordinates in pixels; all calls are made on the UI thread.

#include <string>
#include <vector>

#include "platform/types.h"

namespace corvane::platform {

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // Visible and hidden top-level windows, front-most first (the order of EnumWindows).
    virtual std::vector<WindowId> topLevelWindows() const = 0;
    // Every descendant of `parent`, depth first, in the backend's child order.
    virtual std::vector<WindowId> descendants(WindowId parent) const = 0;

    virtual bool isWindow(WindowId w) const = 0;
    virtual bool isVisible(WindowId w) const = 0;
    virtual bool isMinimised(WindowId w) const = 0;
    virtual std::string title(WindowId w) const = 0;
    // Class name as the locator knows it (a Chromium-family frame reports "Chrome_WidgetWin_1").
    virtual std::string className(WindowId w) const = 0;
    // Outer frame in screen coordinates (as GetWindowRect): right = left + width. An unknown
    // window gives an all-zero rectangle.
    virtual Rect windowRect(WindowId w) const = 0;

    // The pseudo-window standing for the whole screen; captures "from it" read the live screen.
    virtual WindowId desktopWindow() const = 0;
    virtual WindowId foregroundWindow() const = 0;
    // Makes `w` the foreground (and front-most) window; false when the system refused.
    virtual bool setForegroundWindow(WindowId w) = 0;
    // The deepest visible window under a screen point, or 0.
    virtual WindowId windowFromPoint(Point screen) const = 0;
    // Parent of a child window; 0 for a top-level window (the desktop is never reported).
    virtual WindowId parent(WindowId w) const = 0;
    // Sets the outer size, keeping position and z-order. False when refused.
    virtual bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) = 0;
    // First top-level window with exactly this class name and title, or 0.
    virtual WindowId findTopLevel(const std::string& className, const std::string& title) const = 0;

    // Diagnostics (backends that cannot tell keep these defaults).
    // The dots per inch at which the window draws its contents: 96 at a device scale of 1,
    // 120 at 1.25. 0 when unknown.
    virtual int windowDotsPerInch(WindowId) const { return 0; }
    // Whether a browser of the Chromium family runs as a native Wayland client, so that its
    // windows are not among this window system's.
    virtual bool chromiumOnWayland() const { return false; }
};

}  // namespace corvane::platform
