#pragma once
// The operations the controller calls on its collaborators. The real reader, engine and
// hint display implement these; tests implement them with doubles. All calls are made on
// the UI thread.

#include <cstdint>
#include <string>

#include "model/board.h"
#include "model/run_state.h"
#include "model/screen_code.h"

namespace corvane::model {

// Finds and reads the game (the game locator and screen reader).
class GameReader {
  public:
    virtual ~GameReader() = default;
    // Finds the game's browser window and the game in it; true when located.
    virtual bool locateGame() = 0;
    // The browser window that shows the game is known.
    virtual bool isGameWindowKnown() const = 0;
    // The window and the game anchor are known (anchor x and y both non-zero).
    virtual bool isGameAreaKnown() const = 0;
    // The area is known and the game window is the foreground window.
    virtual bool isGameInForeground() const = 0;
    // Makes the game window the foreground window.
    virtual bool bringGameToFront() = 0;
    // The game anchor in window coordinates; (0, 0) when not located.
    virtual Point gameAnchor() const = 0;
    // A newly found browser window waits for its zoom reset.
    virtual bool windowSettling() const = 0;
    // The zoom reset is done and the browser's page view has the game's size (or needs none).
    virtual bool browserPrepared() const = 0;
    // One capture read into a fresh fourteen-position code; refreshes the board state.
    virtual ScreenCode readScreen() = 0;
    // Performs the action codes in order, pausing (and pumping messages) between them.
    // Always returns true.
    virtual bool playActions(const ActionList& codes) = 0;

    // What keeps the game from being found or played, for the user (a reader that cannot
    // tell reports nothing).
    struct Notices {
        // Clicks withheld so far because another window covered the click point, and the
        // title of the last window that did ("" for none).
        std::uint32_t withheldClicks = 0;
        std::string coveringTitle;
        // The browser waits to be in front for its zoom reset, and another window is.
        bool browserBehind = false;
        // The device scale the game's browser draws at, in percent; 100 when unknown.
        int browserScalePercent = 100;
        // No browser window is found, but one of the Chromium family runs as a native Wayland
        // client (whose windows the backend cannot see).
        bool chromiumOnWayland = false;
    };
    virtual Notices notices() const { return {}; }
};

// Chooses what to do next; never blocks (may start a search and set engineBusy).
class ActionChooser {
  public:
    virtual ~ActionChooser() = default;
    virtual ActionList chooseAction(const ScreenCode& code) = 0;
};

// The hint panel.
class HintDisplay {
  public:
    virtual ~HintDisplay() = default;
    // Keeps a copy of the code and repaints.
    virtual void setScreenCode(const ScreenCode& code) = 0;
    // Marks the first action of the list and repaints.
    virtual void setActions(const ActionList& actions) = 0;
};

}  // namespace corvane::model
