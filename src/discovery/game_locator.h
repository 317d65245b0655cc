#pragma once
// GameLocator: before every read of the game screen, finds which browser window shows the
// game, where the game sits inside it (the anchor) and which screen is showing, from one
// capture of the window per pass. It also prepares the browser: it resets the zoom of a newly
// seen browser window once (Ctrl+0) and sizes a Chromium-family window so that its page view
// is 848 x 600 pixels.
//
// Searching, the full quarter-window anchor search runs on every sixth pass (phase 1 of 1..6);
// once located on Menu, Start or Board, every pass re-checks a 51 x 51 square around the last
// anchor match (phase 7). UI thread only.

#include <cstdint>

#include "imaging/capture.h"
#include "model/board.h"
#include "model/board_state.h"
#include "model/run_state.h"
#include "platform/platform.h"

namespace corvane::discovery {

using model::Point;
using model::Rect;
using model::ScreenKind;
using platform::WindowId;

// Template ids of the location pass.
inline constexpr int kMenuAnchorId = 206;
inline constexpr int kStartAnchorId = 195;
inline constexpr int kBoardAnchorIdA = 157;
inline constexpr int kBoardAnchorIdB = 177;
// The Board anchor lies this far from the centre of a Board anchor template's match.
inline constexpr platform::Point kBoardAnchorFromMatch{16, -8};
inline constexpr int kPageMarkerId = 988;

// The page view size the locator gives a Chromium-family window.
inline constexpr int kPageViewWidth = 848;
inline constexpr int kPageViewHeight = 600;

class GameLocator {
  public:
    GameLocator(const platform::Platform& platform, const model::RunState& run, model::BoardState& board,
                imaging::CaptureContext& capture);

    // One location pass; true when the game is located. Replaces the window capture.
    bool locateGame() { return locate(true); }
    // The same pass on the window capture already held instead of a new one (a saved
    // screenshot, or a measurement of the searches alone).
    bool locateInCurrentCapture() { return locate(false); }
    // Chooses the browser window: sets gameWindow (0 when none) and says whether one was chosen.
    bool findBrowserWindow();
    // Makes the game window the foreground window.
    bool bringGameToFront();

    WindowId gameWindow() const { return gameWindow_; }
    Point anchor() const { return anchor_; }
    const model::Regions& regions() const { return regions_; }
    model::Regions& regions() { return regions_; }
    bool windowSettling() const { return windowSettling_; }
    // The zoom reset is done and, for a Chromium-family window, its page view is 848 x 600.
    bool browserPrepared() const;
    int searchPhase() const { return searchPhase_; }
    bool pageMarkerSeen() const { return pageMarkerSeen_; }
    Point pageMarkerPoint() const { return pageMarkerPoint_; }
    Point anchorMatchPoint() const { return anchorMatchPoint_; }
    WindowId cachedBrowserWindow() const { return cachedBrowserWindow_; }
    ScreenKind screenKind() const { return board_.screenKind; }

    bool isGameWindowKnown() const { return gameWindow_ != platform::kNoWindow; }
    bool isGameAreaKnown() const { return isGameWindowKnown() && anchor_.x != 0 && anchor_.y != 0; }
    bool isGameInForeground() const {
        return isGameAreaKnown() && platform_.windows.foregroundWindow() == gameWindow_;
    }

    // For the user's notices: the browser waits to be in front for its zoom reset and is
    // not; the device scale of the game window in percent (100 when unknown); no browser
    // window is found while a Chromium-family browser runs as a native Wayland client.
    bool browserBehind() const;
    int browserScalePercent() const;
    bool chromiumOnWayland() const;

  private:
    bool locate(bool takeCapture);
    void prepareBrowser();
    void sizePageView();
    bool isChromiumGameWindow() const;
    // The game window's page-view child; 0 when it has none.
    WindowId pageView() const;
    void setAnchor(Point anchor);
    bool fail();

    const platform::Platform& platform_;
    const model::RunState& run_;
    model::BoardState& board_;
    imaging::CaptureContext& capture_;

    WindowId gameWindow_ = platform::kNoWindow;
    Point anchor_{0, 0};
    model::Regions regions_{};

    bool gameLocated_ = false;
    WindowId cachedBrowserWindow_ = platform::kNoWindow;
    WindowId previousBrowserWindow_ = platform::kNoWindow;
    Rect previousBrowserRect_{};
    bool windowSettling_ = false;
    std::uint32_t browserSeenTick_;
    int searchPhase_ = 0;
    Point anchorMatchPoint_{0, 0};
    Point pageMarkerPoint_{0, 0};
    bool pageMarkerSeen_ = false;
    WindowId sizedBrowserWindow_ = platform::kNoWindow;
    bool preparedLogged_ = false;
    WindowId loggedWindow_ = platform::kNoWindow;  // the browser the log last named
};

}  // namespace corvane::discovery
