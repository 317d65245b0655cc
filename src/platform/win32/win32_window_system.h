#pragma once
// WindowSystem over USER32. Window ids are HWND values; rectangles are physical pixels (the
// process is per-monitor DPI aware).

#include "platform/window_system.h"

namespace corvane::platform::win32 {

class Win32WindowSystem final : public WindowSystem {
  public:
    // EnumWindows: front to back.
    std::vector<WindowId> topLevelWindows() const override;
    // EnumChildWindows: every descendant, depth first.
    std::vector<WindowId> descendants(WindowId parent) const override;
    bool isWindow(WindowId w) const override;
    bool isVisible(WindowId w) const override;
    bool isMinimised(WindowId w) const override;
    std::string title(WindowId w) const override;
    std::string className(WindowId w) const override;
    Rect windowRect(WindowId w) const override;
    WindowId desktopWindow() const override;
    WindowId foregroundWindow() const override;
    // SetForegroundWindow, then BringWindowToTop: activation alone need not reorder the
    // windows (Wine keeps the old order for another process's window).
    bool setForegroundWindow(WindowId w) override;
    WindowId windowFromPoint(Point screen) const override;
    // The parent of a child window (GetAncestor); 0 for top-level windows, owned ones too.
    WindowId parent(WindowId w) const override;
    bool resizeWindow(WindowId w, std::int32_t width, std::int32_t height) override;
    WindowId findTopLevel(const std::string& className, const std::string& title) const override;
};

}  // namespace corvane::platform::win32
