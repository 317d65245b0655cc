#pragma once
// ControllerView: everything the controller needs from the main window. The Qt dialog
// implements it; tests implement it with a recording double. All calls come on the UI thread.

#include <string>

#include "platform/types.h"

namespace corvane::controller {

class ControllerView {
  public:
    virtual ~ControllerView() = default;

    // Status lines 0..5 (0 main status, 1 elapsed auto-play time, 2 games, 3 bug-report
    // information, 4 wins, 5 unused). Stores `text` for `line` and, with `redraw`, repaints
    // that line. A line outside 0..5 changes nothing and gives false; otherwise true.
    virtual bool setStatusText(int line, const std::string& text, bool redraw) = 0;

    // The AutoPlay button's look for auto-play `on` or off, and the enabled state of the hint
    // buttons that goes with it: on disables Show Hint and Play Hint; off enables Play Hint,
    // and Show Hint only when `expanded`. Repaints the window.
    virtual void setAutoPlayLook(bool on, bool expanded) = 0;
    // The Collapse button's look for the expanded or collapsed window. Collapsed, the skin is
    // drawn from kCollapseDelta rows down, so the lower part with buttons and status shows.
    // Repaints the window.
    virtual void setExpandedLook(bool expanded) = 0;

    // Collapse geometry. Shows or hides the hint panel.
    virtual void setHintPanelVisible(bool visible) = 0;
    // Moves the four buttons (AutoPlay, Show Hint, Play Hint, Collapse) by `dy` pixels
    // (negative is up), sizes unchanged, repainting each.
    virtual void moveButtons(int dy) = 0;
    // Changes the window's outer height by `dh` pixels, keeping its left, top and width.
    virtual void changeWindowHeight(int dh) = 0;
    virtual void setShowHintEnabled(bool enabled) = 0;
    // The Collapse button's text ("Expand" while expanded is off, "Collapse" otherwise).
    virtual void setCollapseButtonText(const std::string& text) = 0;

    // Hides the window and adds the tray icon.
    virtual void hideToTray() = 0;

    // Whether the AutoPlay button is the window under the screen point (in the backend's
    // device pixels, as the cursor is read).
    virtual bool isAutoPlayButtonAt(platform::Point screen) const = 0;
};

}  // namespace corvane::controller
